#include "platform/render/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "support/Recorder.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(WindowInput, KeyNames) {
  const std::pair<SDL_Keycode, const char*> table[] = {
      {SDLK_w, "w"},         {SDLK_a, "a"},          {SDLK_s, "s"},     {SDLK_d, "d"},
      {SDLK_UP, "up"},       {SDLK_DOWN, "down"},    {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
      {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"}, {SDLK_TAB, "tab"},
      {SDLK_F1, "f1"},       {SDLK_7, "7"},          {SDLK_PRINTSCREEN, ""}};
  for (auto [key, name] : table) EXPECT_STREQ(WindowInput::KeyName(key), name) << name;
}

class WindowInputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Screen::SetSize(1000, 500);
    h.Make("watcher").Add<Recorder>(&journal);
    journal.clear();
  }
  void Send(const SDL_Event& e, bool uiPointer = false, bool uiKeys = false) {
    input.Handle(e, h.world(), uiPointer, uiKeys);
  }
  Journal journal;
  SceneHarness h;
  WindowInput input{nullptr};
};

TEST_F(WindowInputEvents, KeysHaveEdgesAndIgnoreRepeatsAndTheSceneBrowsersTyping) {
  input.BeginFrame();
  Send(Key(SDL_KEYDOWN, SDLK_w));
  EXPECT_TRUE(Input::KeyHeld("w"));
  EXPECT_TRUE(Input::KeyPressed("w"));
  input.BeginFrame();
  Send(Key(SDL_KEYDOWN, SDLK_w, true));
  EXPECT_TRUE(Input::KeyHeld("w"));
  EXPECT_FALSE(Input::KeyPressed("w")) << "auto-repeat is not a new press";
  Send(Key(SDL_KEYUP, SDLK_w));
  EXPECT_FALSE(Input::KeyHeld("w"));
  // While the inspector has the keyboard, presses go to it, releases still reach the game.
  Send(Key(SDL_KEYDOWN, SDLK_a));
  Send(Key(SDL_KEYDOWN, SDLK_d), false, true);
  EXPECT_FALSE(Input::KeyHeld("d"));
  Send(Key(SDL_KEYUP, SDLK_a), false, true);
  EXPECT_FALSE(Input::KeyHeld("a"));
}

TEST_F(WindowInputEvents, PointerAndTouches) {
  input.BeginFrame();
  Send(Button(SDL_MOUSEBUTTONDOWN, 100, 40));
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_EQ(Input::PointerPosition(), (Vector2{100, 40}));
  input.BeginFrame();
  Send(Button(SDL_MOUSEBUTTONUP, 120, 50));
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());
  Send(Button(SDL_MOUSEBUTTONDOWN, 5, 5), true);
  EXPECT_FALSE(Input::PointerHeld()) << "a click on the inspector is not the game's";

  input.BeginFrame();
  Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.2f));
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_TRUE(Input::Touches()[0].began);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{500, 100})) << "normalised finger position in pixels";
  input.BeginFrame();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_FALSE(Input::Touches()[0].began);
  Send(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_TRUE(Input::Touches()[0].ended);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{250, 250}));
  input.BeginFrame();
  EXPECT_TRUE(Input::Touches().empty()) << "an ended touch lasts one frame";
}

TEST_F(WindowInputEvents, MinimiseFocusAndClose) {
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  Send(Window(SDL_WINDOWEVENT_HIDDEN));  // the same suspension, not a second pause
  EXPECT_TRUE(input.Suspended());
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(input.Suspended());
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  Send(bg);
  EXPECT_EQ(journal, (Journal{"watcher:Pause", "watcher:Resume", "watcher:Blur", "watcher:Focus", "watcher:Pause"}));
  EXPECT_FALSE(Application::QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Send(quit);
  EXPECT_TRUE(Application::QuitRequested());
  Application::ResetQuit();
}

}  // namespace
}  // namespace platform::testing
