/*
 * Starts a SaveManager with different stored level numbers and checks which scene becomes active
 * and what gets logged.
 */
#include "vehicle/SaveManager.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneList.h"
#include "platform/storage/Preferences.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

TEST(SaveManager, OpensTheSavedLevelAndFallsBackToTheFirst) {
  struct Case {
    int stored;  // 0: never written
    int expectIndex;
    bool expectError;
  };
  for (auto c : {Case{0, 1, false}, Case{1, 1, false}, Case{42, 1, true}, Case{-3, 1, true}}) {
    GameHarness h;
    if (c.stored != 0) Preferences::SetInt("Index_Level", c.stored);
    h.MakeWith<SaveManager>("StartUp");
    h.Step(4);  // first frame, then the background load completes
    EXPECT_EQ(SceneList::ActiveIndex(), c.expectIndex) << c.stored;
    // The log carries the requested number even when it names no level: 42 is logged as 42 while
    // scene 1 opens, whereas an unwritten key is logged as 1.
    EXPECT_TRUE(h.log().Contains("Load scene index - " + std::to_string(c.stored == 0 ? 1 : c.stored)));
    EXPECT_TRUE(h.log().Contains("Load max level grass - 0"));
    EXPECT_EQ(h.log().Contains("names no level"), c.expectError);
  }
}

}  // namespace
}  // namespace platform::testing
