#pragma once
// The ImGui context of a world's frame: made at construction (so overlays can always
// draw), with the SDL and OpenGL back ends once a window exists. All contexts share one
// font atlas built once per process (DejaVu Sans when installed, ImGui's own otherwise).
// Headless frames feed display size, time and pointer from platform::Input and draw nothing.
#include <string>

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace platform {

class ImGuiLayer {
 public:
  ImGuiLayer();
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Starts the window back ends; `glslVersion` is the version line of the context.
  bool AttachWindow(SDL_Window* window, void* glContext, const std::string& glslVersion);
  bool HasWindow() const { return window_ != nullptr; }
  // Window events (windowed only).
  void ProcessEvent(const SDL_Event& e);
  void NewFrame(float deltaTime);
  // Ends the frame; with a window, draws it into the current framebuffer.
  void EndFrame();
  bool InFrame() const { return inFrame_; }
  bool WantsMouse() const;
  bool WantsKeyboard() const;
  void MakeCurrent();
  // The current context's frame in screen pixels, which is what the UI painter and the
  // platform's input use: the SDL back end gives the window's size in points (a page's
  // CSS pixels) with a framebuffer scale, and the pointer in points. Where the two differ
  // (a phone's pixel ratio, a high-density display) everything drawn in pixels would be
  // scaled again and run off the screen.
  static void UsePixels(int pixelWidth, int pixelHeight);

 private:
  ImGuiContext* context_ = nullptr;
  SDL_Window* window_ = nullptr;
  bool inFrame_ = false;
};

}  // namespace platform
