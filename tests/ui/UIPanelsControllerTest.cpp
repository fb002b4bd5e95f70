// Panels: one shown at a time with the last index remembered, an index beyond the list
// hiding all, the click with and without its clip and source, and quitting.
#include "ui/UIPanelsController.h"

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Application.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

// Runs a panels controller against a scene of three panels built in a GameHarness. PanelsScene
// fills the controller's list, the tests call its methods directly, then read back its fields, the
// panels' active flags, the log or the application's quit request. The harness is made before the
// scene, which keeps only a pointer to the component made through it.
struct PanelsScene {
  explicit PanelsScene(GameHarness& h) {
    c = &h.MakeWith<UIPanelsController>("Panels");
    // The order here fixes the indexes the cases use: Main is 0, Shop 1, Settings 2.
    for (const char* name : {"Main", "Shop", "Settings"}) {
      SceneObject& p = h.Make(name);
      c->_panels.push_back({name, p});
    }
  }
  std::vector<bool> Shown() const {
    std::vector<bool> v;
    for (auto& p : c->_panels) v.push_back(p.panel->ActiveSelf());
    return v;
  }
  UIPanelsController* c;
};

TEST(UIPanelsController, ShowsOnePanelAndRemembersTheOneBefore) {
  struct Case {
    std::vector<int> ids;
    int last, current;
    std::vector<bool> shown;
  };
  // After ids 1 then 2, last is 1, current is 2 and just Settings shows. Indexes 7 and -1 are
  // expected to be kept as given, not clamped, while all three panels are hidden.
  for (auto c : {Case{{1, 2}, 1, 2, {false, false, true}}, Case{{0}, 0, 0, {true, false, false}},
                 Case{{2, 7}, 2, 7, {false, false, false}}, Case{{1, -1}, 1, -1, {false, false, false}},
                 Case{{2, 2}, 2, 2, {false, false, true}}}) {
    GameHarness h;
    PanelsScene s(h);
    for (int id : c.ids) s.c->ChangeWindow(id);
    EXPECT_EQ(s.c->lastWindow, c.last);
    EXPECT_EQ(s.c->currentWindow, c.current);
    EXPECT_EQ(s.Shown(), c.shown);
  }
}

TEST(UIPanelsController, ClickSoundPlaysOnlyWithAClipAndComplainsOnlyWithoutASource) {
  struct Case {
    const char* name;
    bool clip, source;
    bool logged, playing;
  };
  for (auto c : {Case{"no clip, no source", false, false, false, false},
                 Case{"no clip", false, true, false, false},
                 Case{"clip, no source", true, false, true, false},
                 Case{"clip and source", true, true, false, true}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    PanelsScene s(h);
    if (c.clip) s.c->_click.value = ClipLibrary::Get("button_click");
    if (c.source) {
      s.c->_audioSource = &s.c->Owner().Add<AudioSource>();
      // The source starts with another clip and volume 0.3, so the later checks pass only if
      // ClickSound replaces both; with no click clip, the horn must stay silent.
      s.c->_audioSource->SetClip(ClipLibrary::Get("horn"));
      s.c->_audioSource->SetVolume(0.3f);
    }
    s.c->ClickSound();
    EXPECT_EQ(h.log().Contains("No AudioSource!"), c.logged);
    if (c.source) {
      EXPECT_EQ(s.c->_audioSource->IsPlaying(), c.playing);
      if (c.clip) {
        EXPECT_EQ(s.c->_audioSource->Clip(), s.c->_click.value) << "the click replaces the source's clip";
        EXPECT_FLOAT_EQ(s.c->_audioSource->Volume(), 1);
      }
    }
  }
}

TEST(UIPanelsController, QuitAppAsksTheApplicationToQuit) {
  GameHarness h;
  PanelsScene s(h);
  s.c->QuitApp();
  EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace platform::testing
