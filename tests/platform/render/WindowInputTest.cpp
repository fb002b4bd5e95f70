/*
 * Feeds hand-built SDL events to a WindowInput and checks the results: the polled state in Input,
 * the quit flag in Application, and the pause and focus handlers that run on scene objects. The
 * fixture's world holds a watcher that writes its handler calls to a journal, so a test can
 * compare the whole sequence, order included. BeginFrame marks the frame boundary: press, release
 * and touch edges belong to the frame they arrived in, so a test calls it before the events whose
 * edges it reads. The last two tests put a recording backend under the audio system to see which
 * voices sound and at what gain.
 */
#include "platform/render/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "support/Recorder.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// The keycode goes in keysym.sym, the value KeyName takes; the scancode stays zero. SDL marks
// auto-repeat with a nonzero repeat.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL gives window changes one shared event type, so the kind of change goes into window.event.
SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// The which field stays zero, so the event counts as a real mouse until a test sets it to
// SDL_TOUCH_MOUSEID.
SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL reports fingers in fractions of the window, 0 to 1, not in pixels; the id ties the down,
// motion and up of one finger together.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(WindowInput, KeyNames) {
  // The last row is a key without a name. It must give an empty string and not null, because
  // EXPECT_STREQ tells the two apart.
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
    // Finger events are scaled by this size. Two different sides make a swap of width and height
    // show up in the touch test.
    Screen::SetSize(1000, 500);
    h.Make("watcher").Add<Recorder>(&journal);
    // Drops whatever the watcher wrote while it was being added, so a test's journal starts with
    // its own events.
    journal.clear();
  }
  // The two flags say that the inspector claims the pointer or the keyboard; by default the game
  // gets the event.
  void Send(const SDL_Event& e, bool uiPointer = false, bool uiKeys = false) {
    input.Handle(e, h.world(), uiPointer, uiKeys);
  }
  // Declared before the harness, and so destroyed after it: the watcher in the world holds a
  // pointer to this journal.
  Journal journal;
  SceneHarness h;
  WindowInput input{nullptr};
};

TEST_F(WindowInputEvents, KeysHaveEdgesAndIgnoreRepeatsAndTheSceneBrowsersTyping) {
  input.BeginFrame();
  Send(Key(SDL_KEYDOWN, SDLK_w));
  EXPECT_TRUE(Input::KeyHeld("w"));
  EXPECT_TRUE(Input::KeyPressed("w"));
  // A new frame ends the press edge while the key stays held, so the repeat that follows is the
  // one thing that could set it again.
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
  // The release goes through although the inspector has the keyboard; otherwise a key pressed
  // before the inspector took over would stay held.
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
  // Press and release are in different frames, so Released and Held are checked apart from the
  // press edge.
  Send(Button(SDL_MOUSEBUTTONUP, 120, 50));
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());
  Send(Button(SDL_MOUSEBUTTONDOWN, 5, 5), true);
  EXPECT_FALSE(Input::PointerHeld()) << "a click on the inspector is not the game's";
  SDL_Event copy = Button(SDL_MOUSEBUTTONDOWN, 300, 200);
  // SDL also sends mouse events made from touches and marks them with this id; taking them would
  // count one finger twice.
  copy.button.which = SDL_TOUCH_MOUSEID;
  Send(copy);
  EXPECT_FALSE(Input::PointerHeld()) << "the mouse copy of a finger is no second pointer";

  input.BeginFrame();
  // On the 1000 by 500 screen, 0.5 * 1000 = 500 and 0.2 * 500 = 100.
  Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.2f));
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_TRUE(Input::Touches()[0].began);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{500, 100})) << "normalised finger position in pixels";
  input.BeginFrame();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_FALSE(Input::Touches()[0].began);
  // Motion and lift arrive in one frame. The touch must stay listed with its end flag and last
  // position, 0.25 * 1000 = 250 and 0.5 * 500 = 250, so that a game polling once a frame still
  // sees it end.
  Send(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_TRUE(Input::Touches()[0].ended);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{250, 250}));
  input.BeginFrame();
  EXPECT_TRUE(Input::Touches().empty()) << "an ended touch lasts one frame";
}

TEST_F(WindowInputEvents, MinimiseBackgroundAndFocusLossEachSuspendUntilAllAreBack) {
  SDL_Event bg{}, fg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  fg.type = SDL_APP_DIDENTERFOREGROUND;
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  Send(Window(SDL_WINDOWEVENT_HIDDEN));  // the same suspension, not a second pause
  EXPECT_TRUE(input.Suspended());
  // Restored alone clears both the minimise and the hide, though no shown event came.
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(input.Suspended());
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(input.Suspended()) << "a window out of focus stops too";
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(input.Suspended());
  // Minimising usually takes the focus as well: restoring alone does not resume.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // The focus loss has already paused the world, so this adds a second reason to stay suspended
  // but no journal entry.
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(input.Suspended());
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(input.Suspended());
  Send(bg);
  Send(fg);
  // Four suspensions give four Pause and Resume pairs. Blur comes before Pause and Focus before
  // Resume; the minimise and the background switch bring no Blur.
  EXPECT_EQ(journal, (Journal{"watcher:Pause", "watcher:Resume", "watcher:Blur", "watcher:Pause", "watcher:Focus",
                              "watcher:Resume", "watcher:Blur", "watcher:Pause", "watcher:Focus", "watcher:Resume",
                              "watcher:Pause", "watcher:Resume"}));
}

// A page that is hidden runs no frame until it is shown again, so its hide is told
// directly, inside the page's event; SDL's own hidden and shown events that the next frame
// reads are the same suspension, never a second pause or resume.
TEST_F(WindowInputEvents, AHiddenPagePausesAtOnceAndSdlsOwnEventsAfterItChangeNothing) {
  input.SetHidden(true, h.world());
  EXPECT_TRUE(input.Suspended());
  EXPECT_EQ(journal, (Journal{"watcher:Pause"})) << "owners save inside the page's event";
  Send(Window(SDL_WINDOWEVENT_HIDDEN));
  input.SetHidden(true, h.world());  // the page's pagehide after its visibilitychange
  // SDL's shown event ends the suspension that SetHidden began, so the SetHidden(false) after it
  // finds nothing to resume.
  Send(Window(SDL_WINDOWEVENT_SHOWN));
  EXPECT_FALSE(input.Suspended());
  input.SetHidden(false, h.world());
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  // Hiding while out of focus adds no Pause, and showing again adds no Resume, since the focus is
  // still missing.
  input.SetHidden(true, h.world());
  input.SetHidden(false, h.world());
  EXPECT_TRUE(input.Suspended()) << "shown again but out of focus: still suspended";
  EXPECT_EQ(journal, (Journal{"watcher:Pause", "watcher:Resume", "watcher:Blur", "watcher:Pause"}));
}

TEST_F(WindowInputEvents, WithoutPausingWhenInactiveOnlyFocusIsReported) {
  // Minimising then leaves no trace in the journal, while losing the focus still runs Blur.
  input.SetPauseWhenInactive(false);
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_FALSE(input.Suspended());
  EXPECT_EQ(journal, (Journal{"watcher:Blur"}));
}

TEST_F(WindowInputEvents, CloseAndQuitAskTheApplicationToQuit) {
  for (bool viaWindow : {false, true}) {
    EXPECT_FALSE(Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(viaWindow ? Window(SDL_WINDOWEVENT_CLOSE) : quit);
    EXPECT_TRUE(Application::QuitRequested());
    // The flag is reached through static calls and outlives the event, so it is cleared for the
    // second pass and for later tests.
    Application::ResetQuit();
  }
}

// Remembers which voices the device holds (shared: the world outlives a test's body).
class DeviceSpy : public AudioBackend {
 public:
  struct Voice {
    float offset;
    bool loop;
  };
  using Voices = std::map<uint32_t, Voice>;
  std::shared_ptr<Voices> sounding;
  explicit DeviceSpy(std::shared_ptr<Voices> s) : sounding(std::move(s)) {}
  std::string_view Name() const override { return "spy"; }
  bool IsSilent() const override { return true; }
  // Ids count up from 1, so the map's order is the order in which voices were started; the suspend
  // test reads the offsets by that order.
  uint32_t Start(const AudioClip&, bool loop, float, float gain, float offset) override {
    lastGain = gain;
    (*sounding)[++next] = {offset, loop};
    return next;
  }
  void Set(uint32_t, bool, float, float gain) override { lastGain = gain; }
  // Erasing stopped voices makes the map's size the number of voices sounding now.
  void Stop(uint32_t voice) override { sounding->erase(voice); }
  uint32_t next = 0;
  // Differs from the gains the tests expect, 0 and 0.8, so a device that was not called cannot
  // pass.
  float lastGain = -1;
};

TEST_F(WindowInputEvents, SuspendingSilencesTheDeviceAndFreezesEveryVoiceUntilItResumes) {
  auto voices = std::make_shared<DeviceSpy::Voices>();
  auto& sounding = *voices;
  auto* audio = AudioSystem::Of(h.world());
  audio->SetBackend(std::make_unique<DeviceSpy>(voices));
  auto& src = h.MakeWith<AudioSource>("engine");
  src.SetClip(std::make_shared<AudioClip>("hum", 1000, std::vector<int16_t>(2000, 0)));
  src.SetLoop(true);
  src.Play();
  // Stepping before the chime starts puts the loop further along than the one-shot.
  h.Step(30);
  src.PlayOnce(std::make_shared<AudioClip>("chime", 1000, std::vector<int16_t>(1000, 0)));
  h.Step();
  const float at = src.PlaybackPosition();
  ASSERT_GT(at, 0.0f);
  ASSERT_EQ(sounding.size(), 2u);

  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(audio->Paused());
  EXPECT_TRUE(sounding.empty()) << "nothing may sound while the game is away";
  // Whatever steps while paused (none in the window loop) does not move the sound on,
  // and a sound asked for meanwhile waits for the resume.
  h.Step(10);
  src.PlayOnce(std::make_shared<AudioClip>("late", 1000, std::vector<int16_t>(1000, 0)));
  EXPECT_TRUE(sounding.empty());
  EXPECT_FLOAT_EQ(src.PlaybackPosition(), at);

  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(audio->Paused());
  // The suspension stopped the voices, so the resume starts all three anew with fresh ids: the
  // loop, the chime, then the late sound. The indices below rely on that order.
  ASSERT_EQ(sounding.size(), 3u);
  std::vector<float> offsets;
  for (auto& [id, v] : sounding) offsets.push_back(v.offset);
  EXPECT_FLOAT_EQ(offsets[0], at) << "the loop goes on where it stopped";
  EXPECT_GT(offsets[1], 0.0f) << "so does the one-shot";
  EXPECT_FLOAT_EQ(offsets[2], 0.0f) << "the late one starts from its beginning";
  EXPECT_TRUE(sounding.begin()->second.loop);
  h.Step();
  EXPECT_GT(src.PlaybackPosition(), at);
}

TEST_F(WindowInputEvents, MutedSoundKeepsItsTimingAtGainZero) {
  auto* audio = AudioSystem::Of(h.world());
  auto spy = std::make_unique<DeviceSpy>(std::make_shared<DeviceSpy::Voices>());
  // The audio system takes ownership on the next line; this pointer is good while the spy remains
  // its backend.
  DeviceSpy* device = spy.get();
  audio->SetBackend(std::move(spy));
  auto& src = h.MakeWith<AudioSource>("engine");
  src.SetClip(std::make_shared<AudioClip>("hum", 1000, std::vector<int16_t>(2000, 0)));
  src.SetVolume(0.8f);
  audio->SetMuted(true);
  // The voice starts even though sound is muted, with gain 0 handed to the device, so its position
  // can advance.
  src.Play();
  EXPECT_FLOAT_EQ(device->lastGain, 0.0f);
  h.Step(6);
  const float at = src.PlaybackPosition();
  EXPECT_GT(at, 0.0f) << "muted is not paused";
  audio->SetMuted(false);
  // The step lets the restored volume reach the device before the gain is read.
  h.Step();
  EXPECT_FLOAT_EQ(device->lastGain, 0.8f);
  EXPECT_GT(src.PlaybackPosition(), at);
}

}  // namespace
}  // namespace platform::testing
