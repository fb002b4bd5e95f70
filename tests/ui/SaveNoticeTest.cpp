// The notice of a failed save on the heads-up display: a full disk is told on screen, once
// for a spell of failures, and every later save still tries. The levels are the small
// scene files under tests/data/levelflow, whose display is the game's own.
#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "gamesupport/GameHarness.h"
#include "grass/GrassDrawer.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AtomicFile.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

std::string TestScene(const std::string& file) {
  return std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/levelflow/" + file;
}

// Writes of the save files fail as on a full disk while `full` is set.
struct FullDisk {
  FullDisk() {
    AtomicFile::SetOpenFaultHook([this](const std::filesystem::path& path, AtomicFile::Access access) {
      return full && access == AtomicFile::Access::Write && path.extension() == ".dat" ? ENOSPC : 0;
    });
  }
  ~FullDisk() { AtomicFile::SetOpenFaultHook(nullptr); }
  bool full = true;
};

struct Level {
  explicit Level(GameHarness& harness) : h(harness) {
    h.world().System<SceneLoader>()->UseBuild(
        {TestScene("startup.json"), TestScene("level1.json"), TestScene("level_nograss.json")});
    EXPECT_TRUE(h.world().System<SceneLoader>()->LoadNow(1));
    h.Step();
  }
  SaveNotice& Notice() { return *h.world().FindFirst<SaveNotice>(); }
  // Pauses and resumes the game (every owner saves), then lets a frame run.
  void PauseAndResume() {
    h.world().SendPause(true);
    h.world().SendPause(false);
    h.Step();
  }
  GameHarness& h;
};

TEST(SaveNotice, AFullDiskIsToldOnceAndTheNextSaveTriesAgain) {
  GameHarness h(0.02f);
  FullDisk disk;
  Level level(h);
  SaveNotice& notice = level.Notice();
  ASSERT_TRUE(notice.noticeText);
  ASSERT_TRUE(notice.noticePanel);
  EXPECT_FALSE(notice.Showing());
  EXPECT_FALSE(notice.noticePanel->ActiveInHierarchy());
  GrassDrawer& field = *h.world().FindFirst<GrassDrawer>();
  field.Cutter(field.Owner().Position(), 2);
  UIManager::instance->AddMoney(70);

  level.PauseAndResume();
  ASSERT_TRUE(notice.Showing()) << "the player is told, not only the log";
  EXPECT_TRUE(notice.noticeText->Owner().ActiveInHierarchy()) << "on its backdrop";
  EXPECT_NE(notice.noticeText->GetText().find("No space left on device"), std::string::npos)
      << notice.noticeText->GetText();
  EXPECT_EQ(h.log().Count("could not be written"), 4) << "the vehicle, the display, the collection and the field each tried";
  h.StepSeconds(notice.showSeconds + 0.1f);
  EXPECT_FALSE(notice.Showing()) << "for a few seconds";
  EXPECT_FALSE(notice.noticePanel->ActiveInHierarchy());

  // Still full: the saves try again and fail again, but the player has been told.
  const int failedBefore = h.log().Count("could not be written");
  level.PauseAndResume();
  EXPECT_GT(h.log().Count("could not be written"), failedBefore);
  EXPECT_FALSE(notice.Showing());

  // Room again: the next saves go through...
  disk.full = false;
  level.PauseAndResume();
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "dataUI.dat"));
  EXPECT_TRUE(std::filesystem::exists(field.SavePath()));
  EXPECT_FALSE(notice.Showing());
  // ...and a new spell of failures is told again.
  disk.full = true;
  level.PauseAndResume();
  EXPECT_TRUE(notice.Showing());
}

TEST(SaveNotice, SavesThatFailAsALevelEndsAreToldByTheNextLevel) {
  GameHarness h(0.02f);
  FullDisk disk;
  Level level(h);
  ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(2));  // the level's owners save as it goes
  h.Step();
  ASSERT_EQ(SceneList::ActiveIndex(), 2);
  EXPECT_TRUE(level.Notice().Showing());
}

}  // namespace
}  // namespace platform::testing
