/*
 * Handle translates one SDL event at a time into Input, Screen and Application calls or world
 * notifications. Fingers are kept as a touch list in the current Runtime, and the whole list is
 * handed to Input after a change. BeginFrame must run before a frame's events are handled, since
 * it clears the began marks and removes the touches that those events would set. Window and app
 * events only flip reason flags; Update turns the flags into a single suspended state.
 */
#include "platform/render/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/core/World.h"

namespace platform {

namespace {
struct Fingers {
  std::vector<Touch> touches;
};
std::vector<Touch>& Touches() { return Runtime::Current().Get<Fingers>().touches; }
}  // namespace

const char* WindowInput::KeyName(int key) {
  static const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                   "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  static const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* kF[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  // SDL numbers letters, digits and F1 to F12 consecutively, so the distance from the first key is
  // the table index: SDLK_c - SDLK_a is 2, giving "c".
  if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
  if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
  if (key >= SDLK_F1 && key <= SDLK_F12) return kF[key - SDLK_F1];
  switch (key) {
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_AC_BACK: return "escape";  // a phone's back button
    case SDLK_RETURN: return "return";
    case SDLK_KP_ENTER: return "return";
    case SDLK_TAB: return "tab";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
    case SDLK_BACKSPACE: return "backspace";
    default: return "";
  }
}

void WindowInput::BeginFrame() {
  Input::BeginFrame();
  auto& t = Touches();
  bool changed = false;
  for (auto& touch : t) {
    // A touch counts as began for one frame only; downAt belongs to that same frame and goes with
    // it.
    if (touch.began) {
      touch.began = false;
      touch.downAt.reset();
      changed = true;
    }
  }
  // Ended touches were left in the list for a frame so the game could see the lift. The comparison
  // with end() has to come before erase, which invalidates both iterators.
  auto gone = std::remove_if(t.begin(), t.end(), [](const Touch& x) { return x.ended; });
  changed |= gone != t.end();
  t.erase(gone, t.end());
  if (changed) Input::SetTouches(t);
}

void WindowInput::Update(World& world) {
  const bool suspended = pauseWhenInactive_ && (hidden_ || background_ || unfocused_);
  // Only a change of the combined state is passed on. A window that is minimised and unfocused
  // stays suspended after it is restored, until focus returns too, and the world hears of one
  // pause and one resume.
  if (suspended_ == suspended) return;
  suspended_ = suspended;
  // Owners save on the pause notification; sound stops before the game goes quiet.
  if (auto* audio = AudioSystem::Of(world)) audio->SetPaused(suspended);
  world.SendPause(suspended);
}

void WindowInput::Handle(const SDL_Event& e, World& world, bool uiHasPointer, bool uiHasKeyboard) {
  // Mouse events come in window points; the screen (and everything drawn) is in pixels,
  // which differ on high-density displays.
  float scale = 1;
  // A window 800 points wide with a 1600 pixel drawable gives scale 2, so a click at x = 100 lands
  // on pixel 200. Without a window, or while a width is zero, the scale stays 1 and nothing is
  // divided by zero.
  if (window_) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (ww > 0 && dw > 0) scale = static_cast<float>(dw) / static_cast<float>(ww);
  }
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      background_ = true;
      Update(world);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      Update(world);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          hidden_ = true;
          Update(world);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          hidden_ = false;
          Update(world);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          world.SendFocus(true);
          Update(world);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = true;
          world.SendFocus(false);
          Update(world);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          int w = 0, h = 0;
          // The size is asked of the drawable because the event carries window points, not pixels.
          SDL_GL_GetDrawableSize(window_, &w, &h);
          Screen::SetSize(w, h);
          break;
        }
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      // Only presses are filtered; auto-repeat is dropped so a held key counts as one press.
      if (down && (uiHasKeyboard || e.key.repeat)) break;
      const char* name = KeyName(e.key.keysym.sym);
      if (*name) Input::SetKey(name, down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
      // A drag that began in the game keeps following the pointer over the inspector. Passing the
      // held state back in moves the pointer without pressing or releasing it.
      if (!uiHasPointer || Input::PointerHeld())
        Input::SetPointer({e.motion.x * scale, e.motion.y * scale}, Input::PointerHeld());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Fingers come as touches; the mouse presses that SDL makes of them would click twice.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down && uiHasPointer) break;
      Input::SetPointer({e.button.x * scale, e.button.y * scale}, down);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto& t = Touches();
      int id = static_cast<int>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window, so 0.5 on a screen 1080 pixels wide
      // becomes 540; the mouse scale does not apply.
      Vector2 pos{e.tfinger.x * Screen::Width(), e.tfinger.y * Screen::Height()};
      auto it = std::find_if(t.begin(), t.end(), [id](const Touch& x) { return x.id == id; });
      if (e.type == SDL_FINGERDOWN) {
        // A down for an id already listed restarts that entry, which keeps ids unique in the list.
        // Moves and lifts of an unknown id change nothing.
        if (it == t.end()) t.push_back({id, pos, true, false});
        else *it = {id, pos, true, false};
      } else if (it != t.end()) {
        // Keeps where the finger landed when it moves within its first frame. Down at x = 100,
        // then moves to 130 and 160, leave downAt at 100 and position at 160; the !downAt test
        // stops the second move from overwriting it.
        if (it->began && !it->downAt && pos != it->position) it->downAt = it->position;
        it->position = pos;
        // Marked rather than erased, so a tap that starts and ends within one frame still reaches
        // the game as both began and ended.
        if (e.type == SDL_FINGERUP) it->ended = true;
      }
      Input::SetTouches(t);
      break;
    }
    default:
      break;
  }
}

}  // namespace platform
