/*
 * Builds the scene fixture, then registers the game's types before any test body runs.
 */
#include "gamesupport/GameHarness.h"

#include "GameRegistration.h"

namespace platform::testing {

GameHarness::GameHarness(float frameTime, uint64_t seed) : SceneHarness(frameTime, seed) {
  GameRegistration::RegisterAll();
}

}  // namespace platform::testing
