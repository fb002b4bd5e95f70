#include "gamesupport/GameHarness.h"

#include "GameRegistration.h"
#include "save/SaveFile.h"

namespace platform::testing {

GameHarness::GameHarness(float frameTime, uint64_t seed) : SceneHarness(frameTime, seed) {
  GameRegistration::RegisterAll();
  // What the save steps remember of failed reads belongs to one run.
  SaveFile::ForgetUnreadable();
}

}  // namespace platform::testing
