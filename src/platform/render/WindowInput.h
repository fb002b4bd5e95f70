#pragma once
// Turns SDL window events into the platform's input state and the world's notifications:
// keys by lower-case name, pointer, touches (finger events), screen size, pause when
// minimised, sent to the background or out of focus (every owner saves, sound stops, and
// the frame loop runs no frames until it comes back), focus, quit when the window closes.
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
  // Minimised or hidden, as SDL's window events say it, told directly (a page's hide).
  void SetHidden(bool hidden, World& world) {
    hidden_ = hidden;
    Update(world);
  }
  // Off: the window never suspends (screenshot runs must reach their frame whatever
  // the display's window manager does); focus notifications still go out.
  void SetPauseWhenInactive(bool on) { pauseWhenInactive_ = on; }

  // The platform's key name for an SDL key code ("w", "up", "space", "f1"...); empty for
  // keys the game has no name for.
  static const char* KeyName(int sdlKeycode);

 private:
  // Suspended while any reason holds: minimised or hidden, in the background, unfocused.
  void Update(World& world);
  SDL_Window* window_;
  bool suspended_ = false;
  bool hidden_ = false, background_ = false, unfocused_ = false;
  bool pauseWhenInactive_ = true;
};

}  // namespace platform
