#pragma once
// The window, the renderer and the ImGui frame, as one frame system.
//
// Frame contract (slot 7 of the frame, systems in installation order, this one first):
//   OnInput    window path: Input::BeginFrame(), then window events become Input keys,
//              pointer and touches, Screen::SetSize, pause/focus notifications and quit.
//              Headless: nothing (tests set Input themselves; edges clear after OnPresent).
//   OnRender   draws the scene with every enabled camera, then begins the ImGui frame.
//              From here until OnPresent an ImGui frame is open, windowed or headless.
//   OnOverlay  other systems draw their screen UI into ImGui::GetBackgroundDrawList() /
//              GetForegroundDrawList() (or ImGui windows). The ImGui context exists from
//              the system's construction on, so it is always there for OnOverlay.
//   OnPresent  the inspector (F1), then ImGui renders; a requested screenshot reads the
//              back buffer; the buffers swap.
// Headless (no window, no GL): the same parts keep their state and the ImGui frame still
// runs (nothing is drawn), so UI code behaves the same in tests.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/FrameSystem.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GrassLod.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

class ImGuiLayer;
class SceneBrowser;
class World;

struct RenderStats {
  DrawList::Counts counts;
  int64_t uploadBytes = 0;  // instance and mesh data sent to the GPU in the frame
  double frameMs = 0;       // wall time between the last two frames
  double renderMs = 0;      // CPU time of the last OnRender..OnPresent (GL calls included)
  int width = 0, height = 0;
  int samples = 1;          // multisampling of the last drawn frame (1: none)
};

class RenderSystem : public FrameSystem {
 public:
  // Opens the window unless Application::IsHeadless(); when it cannot, logs why, marks
  // the application headless and goes on without one. The grass quality starts automatic,
  // or as $MOWFIELD_GRASS_QUALITY says ("low", "medium", "high", "auto").
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  bool HasWindow() const;
  RenderRegistry& Registry() { return registry_; }
  const RenderStats& Stats() const { return stats_; }
  // The manual quality; choosing one ends the automatic one.
  GrassQuality Quality() const { return quality_; }
  void SetQuality(GrassQuality q) {
    quality_ = q;
    autoQuality_ = false;
  }
  // The automatic quality (AutoQuality) steps the grass, then the multisampling and the
  // scene's resolution, by the measured frame time to hold 30 frames a second. It only
  // acts on drawn frames: headless, nothing changes.
  bool IsAutoQuality() const { return autoQuality_; }
  void SetAutoQuality(bool on);
  int AutoStep() const { return autoQuality_ ? auto_.Step() : 0; }
  // Held, the automatic quality keeps its step whatever the frames cost (screenshot runs,
  // whose picture must not depend on the machine's speed).
  void HoldAutoQuality(bool held) { autoHeld_ = held; }
  // What the frames are drawn with now.
  GrassLodParams LodParams() const;
  // Contact shadows: off at the Low quality and at the automatic quality's last steps,
  // where it lowers the resolution.
  bool ContactShadows() const;
  float RenderScale() const { return autoQuality_ ? AutoQuality::RenderScale(auto_.Step()) : 1.0f; }
  // Anti-aliasing of the scene: samples a pixel, 1 (off), 2, 4 (the default) or 8, or
  // $MOWFIELD_MSAA at start; clamped to what the GPU offers. Stats().samples is what the
  // last frame used.
  int AntiAliasing() const { return samples_; }
  void SetAntiAliasing(int samples) { samples_ = samples < 1 ? 1 : samples; }
  SceneBrowser& GetSceneBrowser() { return *sceneBrowser_; }

  // The CPU side of a frame (cameras, culling, thinning) without drawing; what OnRender
  // submits. Usable headless (benchmarks, tests).
  const DrawList& BuildDrawList();

  // The next OnPresent writes a PNG of the window to `path` (windowed only).
  void RequestScreenshot(std::string path);
  // Result of the last requested screenshot: true written, false failed (logged), empty
  // while none was taken.
  std::optional<bool> ScreenshotResult() const { return screenshotResult_; }
  // While the window is minimised or in the background: waits up to `ms` for events and
  // handles them; returns true while it stays suspended (the loop then runs no frame).
  bool WaitWhileSuspended(int ms);
  // The page the game runs in was hidden or shown again (the web build): the same pause
  // as a minimised window, handled at once, inside the page's event, because a hidden
  // page may run no frame again before the browser drops it.
  void SetPageHidden(bool hidden);
  // Whether minimising, the background or focus loss suspend the game (on by default).
  void SetPauseWhenInactive(bool on);
  // Swap interval: 1 waits for the display, 0 does not (screenshot runs).
  void SetVsync(bool on);

  void OnInput() override;
  void OnRender() override;
  void OnPresent() override;

 private:
  struct Gpu;  // window, GL renderer and the window side of ImGui
  World& world_;
  RenderRegistry registry_;
  FrameBuilder builder_;
  DrawList list_;
  GrassQuality quality_ = GrassQuality::Medium;
  bool autoQuality_ = true;
  bool autoHeld_ = false;
  AutoQuality auto_;
  int samples_ = 4;
  RenderStats stats_;
  std::unique_ptr<Gpu> gpu_;
  std::unique_ptr<SceneBrowser> sceneBrowser_;
  std::unique_ptr<ImGuiLayer> imgui_;
  std::optional<std::string> screenshotPath_;
  std::optional<bool> screenshotResult_;
  double lastFrameStart_ = -1;
  double renderStart_ = 0;
};

}  // namespace platform
