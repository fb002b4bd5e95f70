#pragma once
// The SDL window and its OpenGL context: 3.3 core where the driver offers it, else
// OpenGL ES 3.0 (phones). Resizable; the GL functions come through libepoxy.
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class Window {
 public:
  // Null with `error` set when SDL, the window or the context cannot be made.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* GlContext() const { return context_; }
  bool IsGles() const { return gles_; }
  // "#version 330 core" or "#version 300 es".
  std::string GlslVersion() const;
  // Renderer and version strings of the driver, for the log.
  std::string Describe() const;
  void SetVsync(bool on);
  void Swap();
  void DrawableSize(int& width, int& height) const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};

}  // namespace platform
