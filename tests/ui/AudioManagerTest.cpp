// The four fixed sounds: each plays its own clip as a one-shot, and requests in quick
// succession overlap to their ends.
#include "ui/AudioManager.h"

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

TEST(AudioManager, EachRequestPlaysOverWhatAlreadyPlays) {
  GameHarness h(0.02f);
  SceneObject& o = h.world().CreateUnbornObject("Sounds");
  o.Add<AudioSource>();
  auto& m = o.Add<AudioManager>();
  m._puckCollision.value = ClipLibrary::Get("button_click");
  m._goal.value = ClipLibrary::Get("sale_coin");
  m._lostGame.value = ClipLibrary::Get("boost_end");
  m._wonGame.value = ClipLibrary::Get("item_pick");
  h.world().Awaken(o);
  ASSERT_TRUE(m._audioSource);
  struct Case {
    void (AudioManager::*play)();
  };
  int expected = 0;
  for (auto c : {Case{&AudioManager::PlayPuckCollision}, Case{&AudioManager::PlayGoal},
                 Case{&AudioManager::PlayLostGame}, Case{&AudioManager::PlayWonGame}}) {
    (m.*c.play)();
    EXPECT_EQ(m._audioSource->OneShotCount(), ++expected) << "a running sound is not cut off";
  }
  EXPECT_FALSE(m._audioSource->IsPlaying()) << "one-shots only";
  h.StepSeconds(5);
  EXPECT_EQ(m._audioSource->OneShotCount(), 0) << "each played to its end";
}

}  // namespace
}  // namespace platform::testing
