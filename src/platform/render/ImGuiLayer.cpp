/*
 * Carries one ImGui context through its frames, on a font atlas that outlives it. ImGui works on a
 * global current context, so setup, event handling and the frame calls select this object's own
 * first. inFrame_ pairs each NewFrame with one end: EndFrame finishes the frame, or the next
 * NewFrame or the destructor drops it undrawn. window_ picks the path: it is set only once both
 * back ends have started, which then supply input and draw; while it is null, Screen and Input
 * feed the frame.
 */
#include "platform/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/scene/AssetReader.h"

namespace platform {

namespace {

// The inspector's letters: the UI's font asset at one size, ImGui's own when it cannot
// be read.
constexpr const char* kFontAsset = "fonts/DejaVuSans-Bold.ttf";

// Shared by every context and never freed: contexts come and go with worlds (one per
// test), and rebuilding the glyphs each time would cost more than the whole test.
ImFontAtlas* SharedAtlas() {
  static ImFontAtlas* atlas = [] {
    auto* a = new ImFontAtlas();
    // The atlas borrows the bytes for the program's life, as it lives that long itself.
    static const Result<std::string> font = AssetReader::Read(kFontAsset);
    if (font && !font.Value().empty() && font.Value().size() <= static_cast<size_t>(INT32_MAX)) {
      ImFontConfig cfg;
      cfg.OversampleH = 2;
      // The static string keeps the bytes; an owning atlas would try to free memory that is not
      // its own.
      cfg.FontDataOwnedByAtlas = false;
      a->AddFontFromMemoryTTF(const_cast<char*>(font.Value().data()), static_cast<int>(font.Value().size()), 18.0f,
                              &cfg);
    }
    if (a->Fonts.empty()) a->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // ImGui::NewFrame needs a built atlas, and a headless context has no back end to build it.
    a->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the atlas
    return a;
  }();
  return atlas;
}

}  // namespace

ImGuiLayer::ImGuiLayer() {
  context_ = ImGui::CreateContext(SharedAtlas());
  // CreateContext leaves an already current context in place, so the new one must be selected
  // before its IO is set.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the binary
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;
}

ImGuiLayer::~ImGuiLayer() {
  ImGui::SetCurrentContext(context_);
  if (inFrame_) ImGui::EndFrame();
  if (window_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(context_);
}

void ImGuiLayer::MakeCurrent() { ImGui::SetCurrentContext(context_); }

bool ImGuiLayer::AttachWindow(SDL_Window* window, void* glContext, const std::string& glslVersion) {
  MakeCurrent();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) return false;
  if (!ImGui_ImplOpenGL3_Init(glslVersion.c_str())) {
    // window_ is still null, so the destructor would not shut this back end down; it is undone
    // here.
    ImGui_ImplSDL2_Shutdown();
    return false;
  }
  window_ = window;
  return true;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
  MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiLayer::NewFrame(float deltaTime) {
  MakeCurrent();
  if (inFrame_) ImGui::EndFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (window_) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Runs after the SDL back end has written the size in points and before ImGui::NewFrame reads
    // it.
    UsePixels(Screen::Width(), Screen::Height());
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Vector2 p = Input::PointerPosition();
    io.MousePos = ImVec2(p.x, p.y);
    io.MouseDown[0] = Input::PointerHeld();
  }
  // ImGui needs a positive time step, so a zero or negative one counts as a sixtieth of a second.
  io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
  ImGui::NewFrame();
  inFrame_ = true;
}

void ImGuiLayer::EndFrame() {
  if (!inFrame_) return;
  MakeCurrent();
  ImGui::Render();
  inFrame_ = false;
  if (window_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::UsePixels(int pixelWidth, int pixelHeight) {
  ImGuiIO& io = ImGui::GetIO();
  if (pixelWidth <= 0 || pixelHeight <= 0 || io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;
  // For 400 points shown on 800 pixels sx is 2, and a pointer at 100 moves to 200. DisplaySize
  // then becomes 800, so a repeated call scales by 1.
  const float sx = static_cast<float>(pixelWidth) / io.DisplaySize.x;
  const float sy = static_cast<float>(pixelHeight) / io.DisplaySize.y;
  if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = ImVec2(io.MousePos.x * sx, io.MousePos.y * sy);
  io.DisplaySize = ImVec2(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  io.DisplayFramebufferScale = ImVec2(1, 1);
}

bool ImGuiLayer::WantsMouse() const { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::WantsKeyboard() const { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace platform
