#include "save/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class SaveFailureNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveFailureNotice::Reset(); }
  void TearDown() override { SaveFailureNotice::Reset(); }
};

// A nearly full disk takes the small records and refuses the large grass file at every
// save: the player hears of it once, not at every scene change.
TEST_F(SaveFailureNoticeTest, AFileThatKeepsFailingIsToldOnceWhateverSucceedsBetween) {
  for (int save = 0; save < 3; ++save) {
    SaveFailureNotice::Report("/d/dataUI.dat", true);
    SaveFailureNotice::Report("/d/Zone1Grass0.dat", false, ENOSPC);
    SaveFailureNotice::Report("/d/Zone1Grass1.dat", false, ENOSPC);
    SaveFailureNotice::Report("/d/dataPlayer.dat", true);
    const auto message = SaveFailureNotice::Take();
    EXPECT_EQ(message.has_value(), save == 0) << save;
    if (message) {
      EXPECT_NE(message->find("No space left on device"), std::string::npos) << *message;
    }
  }
  // Only once every file that failed has been written is a new failure news again.
  SaveFailureNotice::Report("/d/Zone1Grass0.dat", true);
  SaveFailureNotice::Report("/d/dataUI.dat", false, EIO);
  EXPECT_FALSE(SaveFailureNotice::Take());
  SaveFailureNotice::Report("/d/Zone1Grass1.dat", true);
  SaveFailureNotice::Report("/d/dataUI.dat", true);
  SaveFailureNotice::Report("/d/dataUI.dat", false, EIO);
  EXPECT_TRUE(SaveFailureNotice::Take());
}

}  // namespace
