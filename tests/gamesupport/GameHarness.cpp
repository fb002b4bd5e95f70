#include "gamesupport/GameHarness.h"

#include "collection/CollectionComponents.h"
#include "grass/GrassComponents.h"
#include "ui/UiComponents.h"
#include "vehicle/VehicleComponents.h"
#include "world/WorldComponents.h"

namespace platform::testing {

GameHarness::GameHarness(float frameTime, uint64_t seed) : SceneHarness(frameTime, seed) {
  GrassComponents::Register();
  VehicleComponents::Register();
  WorldComponents::Register();
  CollectionComponents::Register();
  UiComponents::Register();
}

}  // namespace platform::testing
