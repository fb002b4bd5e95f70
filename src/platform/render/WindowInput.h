#pragma once
// Turns SDL window events into the platform's input state and the world's notifications:
// keys by lower-case name, pointer, touches (finger events), screen size, pause when
// minimised or sent to the background, focus, quit when the window closes.
union SDL_Event;
struct SDL_Window;

namespace platform {

class World;

class WindowInput {
 public:
  explicit WindowInput(SDL_Window* window) : window_(window) {}

  // Clears the frame's edges (Input::BeginFrame) and drops touches that ended.
  void BeginFrame();
  // `uiHasPointer`/`uiHasKeyboard`: the inspector is using them, so the game does not
  // see those events (releases always get through, so nothing stays held).
  void Handle(const SDL_Event& e, World& world, bool uiHasPointer, bool uiHasKeyboard);
  bool Suspended() const { return suspended_; }

  // The platform's key name for an SDL key code ("w", "up", "space", "f1"...); empty for
  // keys the game has no name for.
  static const char* KeyName(int sdlKeycode);

 private:
  void Suspend(World& world, bool suspended);
  SDL_Window* window_;
  bool suspended_ = false;
};

}  // namespace platform
