/*
 * Checks that a rule component placed in a scene switches off collisions between two layers, and
 * that a layer number out of range is logged.
 */
#include "platform/physics/LayerCollision.h"

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(LayerCollision, ASceneRuleTakesAPairOutAndABadLayerIsLogged) {
  SceneHarness h;
  // The object is created unborn so that the fields are filled in before Awaken brings the rule
  // into effect.
  auto& rule = h.world().CreateUnbornObject("Physics").Add<LayerCollision>();
  rule.layerA = 6;
  rule.layerB = 9;
  rule.collide = false;
  auto& bad = h.world().CreateUnbornObject("Bad").Add<LayerCollision>();
  bad.layerA = 40;
  h.world().Awaken(rule.Owner());
  h.world().Awaken(bad.Owner());
  EXPECT_FALSE(Physics::LayersCollide(6, 9));
  // The rule names the pair as 6 and 9 but holds in both orders.
  EXPECT_FALSE(Physics::LayersCollide(9, 6));
  EXPECT_TRUE(Physics::LayersCollide(0, 9));
  EXPECT_TRUE(h.log().Contains("outside 0..31"));
}

}  // namespace
}  // namespace platform::testing
