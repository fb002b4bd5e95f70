/*
 * Brings up SDL video, a window and a GL context in that order, and takes them down in reverse.
 * Open makes the context current before returning, which Describe and the vsync setting rely on.
 * The dialect that Open settles on is kept in gles_ and decides the version line that GlslVersion
 * gives.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform {

namespace {
bool TryContext(SDL_Window* w, bool gles, void** out) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  *out = SDL_GL_CreateContext(w);
  return *out != nullptr;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // The buffer attributes must be set before SDL_CreateWindow, because the window's pixel format
  // is chosen from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // The page's WebGL context is multisampled (its antialias attribute): the renderer
  // cannot resolve a multisampled target of its own there (GlRenderer::PrepareTarget).
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
#endif
  std::unique_ptr<Window> win(new Window());
  win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win->window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  const bool desktopGl = false;  // a page's WebGL 2 context is OpenGL ES 3.0
#else
  const bool desktopGl = true;
#endif
  // With desktopGl false the core attempt is skipped; otherwise ES is tried only after core has
  // failed.
  if (desktopGl && TryContext(win->window_, false, &win->context_)) {
    win->gles_ = false;
  } else if (TryContext(win->window_, true, &win->context_)) {
    win->gles_ = true;
  } else {
    // The message is copied here, before the destructor's own SDL calls can replace it.
    if (error) *error = std::string("OpenGL context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(win->window_, win->context_);
  win->SetVsync(true);
  return win;
}

Window::~Window() {
  // The context goes before the window it was made for; it is still null when neither attempt in
  // Open succeeded.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string Window::GlslVersion() const { return gles_ ? "#version 300 es" : "#version 330 core"; }

std::string Window::Describe() const {
  auto str = [](GLenum e) {
    // glGetString gives null when no context is current, and building a std::string from null is
    // undefined, hence the "?".
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + ", " + str(GL_VERSION);
}

void Window::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace platform
