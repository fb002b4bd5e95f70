/*
 * Runs one frame of the game's picture and decides once, in the constructor, whether there is a
 * window to show it in. A non-null gpu_ means that the window and its renderer both started; the
 * methods test it and otherwise do only what a headless run needs. In a frame, OnInput feeds
 * window events to ImGui and the game, OnRender measures the last frame, builds list_ from the
 * registry and submits it, and OnPresent closes the ImGui frame that OnRender opened. The quality
 * settings are read while the list is built, so a change made in the inspector shows in the next
 * frame.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/SceneBrowser.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInput.h"

namespace platform {

namespace {
// Seconds on a clock that never runs backwards; only differences between two calls mean anything.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

struct RenderSystem::Gpu {
  std::unique_ptr<Window> window;
  std::unique_ptr<WindowInput> input;
  std::unique_ptr<GlRenderer> renderer;
};

RenderSystem::RenderSystem(World& world)
    : world_(world), sceneBrowser_(std::make_unique<SceneBrowser>()) {
  // Software GL and slow phones want less grass; the inspector changes it live.
  if (const char* q = std::getenv("MOWFIELD_GRASS_QUALITY")) {
    // An unknown word matches none of the tests and leaves the automatic default in place.
    std::string v = q;
    if (v == "low") SetQuality(GrassQuality::Low);
    if (v == "medium") SetQuality(GrassQuality::Medium);
    if (v == "high") SetQuality(GrassQuality::High);
    if (v == "auto") SetAutoQuality(true);
  }
  // Text that is not a number becomes 0 in atoi, which SetAntiAliasing raises to 1, so
  // MOWFIELD_MSAA=off turns multisampling off.
  if (const char* m = std::getenv("MOWFIELD_MSAA")) SetAntiAliasing(std::atoi(m));
  if (!Application::IsHeadless()) {
    std::string error;
    auto gpu = std::make_unique<Gpu>();
    // The new parts stay in a local until all have started, so gpu_ never holds a half-built set.
    gpu->window = Window::Open(Application::ProductName().empty() ? "Mowfield" : Application::ProductName(),
                               Screen::Width(), Screen::Height(), &error);
    if (gpu->window) {
      gpu->renderer = std::make_unique<GlRenderer>();
      if (auto init = gpu->renderer->Init(gpu->window->IsGles()); !init) {
        error = init.Error();
        // The renderer goes before the window that holds its GL context. Clearing the window also
        // sends the code below into the headless branch, with the renderer's error in the log.
        gpu->renderer.reset();
        gpu->window.reset();
      }
    }
    if (gpu->window) {
      gpu->input = std::make_unique<WindowInput>(gpu->window->Handle());
      int w = 0, h = 0;
      gpu->window->DrawableSize(w, h);
      // From here on Screen holds the drawable's pixels, which on a high-density display can be
      // more than the size asked for.
      Screen::SetSize(w, h);
      Log::Info("window " + std::to_string(w) + "x" + std::to_string(h) + " on " + gpu->window->Describe());
      gpu_ = std::move(gpu);
    } else {
      Log::Error("no window (" + error + "): running headless");
      Application::SetHeadless(true);
    }
  }
  // Made with or without a window, since OnRender and OnPresent use it in both cases. It comes
  // after gpu_ is settled because it attaches to that window.
  imgui_ = std::make_unique<ImGuiLayer>();
  if (gpu_ && !imgui_->AttachWindow(gpu_->window->Handle(), gpu_->window->GlContext(), gpu_->window->GlslVersion()))
    Log::Error("ImGui could not start on the window; overlays will not show");
}

RenderSystem::~RenderSystem() {
  imgui_.reset();  // its GL objects go while the context still exists
  if (gpu_) {
    gpu_->renderer.reset();
    gpu_->window.reset();
  }
}

bool RenderSystem::HasWindow() const { return gpu_ != nullptr; }

void RenderSystem::SetVsync(bool on) {
  if (gpu_) gpu_->window->SetVsync(on);
}

void RenderSystem::SetPageHidden(bool hidden) {
  if (gpu_) gpu_->input->SetHidden(hidden, world_);
}

void RenderSystem::SetPauseWhenInactive(bool on) {
  if (gpu_) gpu_->input->SetPauseWhenInactive(on);
}

// Dropping the old result keeps a caller that polls ScreenshotResult from taking it for the new
// one. A second request before the next OnPresent replaces the first path.
void RenderSystem::RequestScreenshot(std::string path) {
  screenshotPath_ = std::move(path);
  screenshotResult_.reset();
}

void RenderSystem::SetAutoQuality(bool on) {
  // Only a switch from off to on resets the steps. OnPresent calls this every frame while the
  // choice is Auto, and a reset each time would lose the step reached so far.
  if (on && !autoQuality_) auto_.Reset();
  autoQuality_ = on;
}

GrassLodParams RenderSystem::LodParams() const {
  return autoQuality_ ? GrassLod::AutoParams(AutoQuality::GrassStep(auto_.Step())) : GrassLod::Params(quality_);
}

bool RenderSystem::ContactShadows() const {
  if (!autoQuality_) return quality_ != GrassQuality::Low;
  return AutoQuality::ContactShadows(auto_.Step());
}

// The result refers to list_, which the next call fills again, so a caller must not keep it across
// frames.
const DrawList& RenderSystem::BuildDrawList() {
  builder_.SetContactShadows(ContactShadows());
  builder_.Build(registry_, FxSystem::Of(world_), LodParams(), list_);
  return list_;
}

void RenderSystem::OnInput() {
  if (!gpu_) return;
  gpu_->input->BeginFrame();
  // Read once before the loop, so an F1 press among these events changes who gets the input only
  // from the next frame on. ImGui's claims on mouse and keyboard count only while the inspector is
  // open.
  bool inspecting = sceneBrowser_->open;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (imgui_->HasWindow()) imgui_->ProcessEvent(e);
    // Key repeats are skipped, so holding F1 toggles once.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) sceneBrowser_->open = !sceneBrowser_->open;
    gpu_->input->Handle(e, world_, inspecting && imgui_->WantsMouse(), inspecting && imgui_->WantsKeyboard());
  }
}

bool RenderSystem::WaitWhileSuspended(int ms) {
  if (!gpu_ || !gpu_->input->Suspended()) return false;
  SDL_Event e;
  // Sleeps until an event arrives or the time is up, then handles that event and drains the rest
  // without waiting again.
  if (SDL_WaitEventTimeout(&e, ms)) {
    do {
      if (imgui_->HasWindow()) imgui_->ProcessEvent(e);
      gpu_->input->Handle(e, world_, false, false);
    } while (SDL_PollEvent(&e));
  }
  // Asked again because the events just handled may have resumed the game. A quit request also
  // ends the wait, so that the main loop can act on it.
  return gpu_->input->Suspended() && !Application::QuitRequested();
}

void RenderSystem::OnRender() {
  double now = Now();
  // lastFrameStart_ begins at -1, so the first frame reports 0 ms. Later, starts at 10.000 s and
  // 10.020 s give 20 ms.
  stats_.frameMs = lastFrameStart_ < 0 ? 0 : (now - lastFrameStart_) * 1000.0;
  lastFrameStart_ = now;
  renderStart_ = now;
  stats_.width = Screen::Width();
  stats_.height = Screen::Height();
  if (gpu_) {
    // Runs before the list is built, so a new step already applies to this frame's grass, samples
    // and scale. While held, frame times are not even fed in.
    if (autoQuality_ && !autoHeld_ && auto_.AddFrame(stats_.frameMs))
      Log::Info("grass quality: automatic step " + std::to_string(auto_.Step()) + " (frame " +
                std::to_string(static_cast<int>(auto_.SmoothedMs() + 0.5)) + " ms)");
    BuildDrawList();
    stats_.counts = list_.counts;
    gpu_->renderer->SetSamples(autoQuality_ ? AutoQuality::Samples(auto_.Step(), samples_) : samples_);
    gpu_->renderer->SetRenderScale(RenderScale());
    stats_.uploadBytes = gpu_->renderer->Draw(list_, Screen::Width(), Screen::Height(), Time::SinceStart());
    // Read back after drawing because the GPU may offer fewer samples than were asked for.
    stats_.samples = gpu_->renderer->Samples();
  }
  imgui_->NewFrame(Time::UnscaledDeltaTime());
}

void RenderSystem::OnPresent() {
  // With a window, OnInput has already handled F1 from the SDL events; headless, the key comes
  // from Input.
  if (!gpu_ && Input::KeyPressed("f1")) sceneBrowser_->open = !sceneBrowser_->open;
  if (imgui_->InFrame()) {
    imgui_->MakeCurrent();
    // 0 to 2 are the GrassQuality values and 3 stands for Auto, matching the order of the
    // inspector's combo.
    int choice = autoQuality_ ? 3 : static_cast<int>(quality_);
    sceneBrowser_->Draw(world_, stats_, choice);
    // The autoQuality_ test below matters when the manual value is unchanged: with Auto on and
    // quality_ Medium, picking Medium gives 1, equal to quality_, yet SetQuality must still run to
    // end the automatic mode.
    if (choice == 3)
      SetAutoQuality(true);
    else if (choice != static_cast<int>(quality_) || autoQuality_)
      SetQuality(static_cast<GrassQuality>(choice));
  }
  imgui_->EndFrame();
  if (!gpu_) {
    // Headless edges last one frame: what a test sets before a step is seen in that step.
    Input::BeginFrame();
    return;
  }
  // After EndFrame, so the overlays are in the picture, and before Swap, after which the back
  // buffer's contents are undefined.
  if (screenshotPath_) {
    std::vector<uint8_t> pixels;
    int w = Screen::Width(), h = Screen::Height();
    bool ok = gpu_->renderer->ReadPixels(w, h, pixels) && Screenshot::WritePng(*screenshotPath_, w, h, std::move(pixels));
    if (!ok) Log::Error("screenshot " + *screenshotPath_ + " failed");
    screenshotResult_ = ok;
    screenshotPath_.reset();
  }
  gpu_->window->Swap();
  // Taken after Swap, so any time the swap blocks is included.
  stats_.renderMs = (Now() - renderStart_) * 1000.0;
}

}  // namespace platform
