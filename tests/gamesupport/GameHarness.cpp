#include "gamesupport/GameHarness.h"

#include "GameRegistration.h"
#include "save/SaveFailureNotice.h"
#include "save/SaveFile.h"

namespace platform::testing {

GameHarness::GameHarness(float frameTime, uint64_t seed) : SceneHarness(frameTime, seed) {
  GameRegistration::RegisterAll();
  // What the save steps remember of failed reads and writes belongs to one run.
  SaveFile::ForgetUnreadable();
  SaveFailureNotice::Reset();
}

}  // namespace platform::testing
