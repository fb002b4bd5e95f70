#pragma once
// The scene fixture for game tests: the platform's headless fixture with every game
// folder's component types and tuning assets registered, so scene files and templates
// that use them load.
#include "support/SceneHarness.h"

namespace platform::testing {

class GameHarness : public SceneHarness {
 public:
  explicit GameHarness(float frameTime = 1.0f / 60.0f, uint64_t seed = 1234);
};

}  // namespace platform::testing
