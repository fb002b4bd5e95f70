/*
 * Loads physics components from scene text and checks that the declared fields arrive in the live
 * objects. The first test builds one scene with several component types, reads the values back,
 * then steps the world and casts a ray to see that they also take effect. The second gives a field
 * a value it cannot hold and expects an error instead of a scene.
 */
#include "platform/physics/PhysicsModule.h"

#include <gtest/gtest.h>

#include "../scene/SceneText.h"
#include "PhysicsTestKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform::testing {
namespace {

TEST(PhysicsModule, SceneFilesDeclareEveryPhysicsPart) {
  SceneHarness h(kStep);
  std::string error = BuildSceneText(h.world(), R"({"objects": [
    {"name": "ground", "layer": 8, "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [50, 1, 50]}}]},
    {"name": "vehicle", "position": [0, 1, 0], "components": [
      {"type": "CharacterBody", "fields": {"radius": 0.75, "height": 1.5, "center": [0, 0.1, 0], "skinWidth": 0.02}}],
     "children": [
      {"name": "cutter", "components": [
        {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 1.5, "height": 4, "direction": "Z",
                                               "center": [0, 0, 1]}}]}]},
    {"name": "loot", "position": [5, 3, 0], "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.2}},
      {"type": "RigidBody", "fields": {"mass": 0.5, "useGravity": false, "isKinematic": true,
                                       "freezeRotation": true, "drag": 0.1, "angularDrag": 0.2}}]},
    {"name": "off", "components": [{"type": "BoxCollider", "enabled": false}]}
  ]})");
  // An empty string means the scene was built. Stopping here keeps the lookups below from
  // following null pointers when it was not.
  ASSERT_EQ(error, "");
  auto* body = h.world().FindByPath("vehicle")->Get<CharacterBody>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->radius, 0.75f);
  EXPECT_EQ(body->height, 1.5f);
  EXPECT_EQ(body->skinWidth, 0.02f);
  EXPECT_EQ(body->center, Vector3(0, 0.1f, 0));
  // Children are found by a path from their root object, with a slash between the names.
  auto* capsule = h.world().FindByPath("vehicle/cutter")->Get<CapsuleCollider>();
  ASSERT_TRUE(capsule);
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_EQ(capsule->direction, CapsuleCollider::Direction::Z);
  EXPECT_EQ(capsule->center, Vector3(0, 0, 1));
  auto* rb = h.world().FindByPath("loot")->Get<RigidBody>();
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->Mass(), 0.5f);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_FALSE(rb->UseGravity());
  EXPECT_TRUE(rb->FreezeRotation());
  EXPECT_EQ(rb->AngularDrag(), 0.2f);
  // A component declared with enabled false is still created and can be fetched, but its collider
  // stays out of the physics world.
  EXPECT_FALSE(h.world().FindByPath("off")->Get<BoxCollider>()->InWorld());
  h.Step(5);
  EXPECT_EQ(h.world().FindByPath("loot")->Position(), Vector3(5, 3, 0)) << "kinematic, as declared";
  // Mask 1 admits layer 0 alone, so the ground on layer 8 cannot answer. The loot's centre is at y
  // = 3 and its declared radius is 0.2, which puts the hit at 3.2.
  auto hit = Physics::CastRay({5, 10, 0}, {0, -1, 0}, Physics::kUnlimited, 1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 3.2f, 1e-3f);
}

TEST(PhysicsModule, WrongFieldValuesAreLoadErrors) {
  SceneHarness h(kStep);
  std::string error = BuildSceneText(h.world(), R"({"objects": [
    {"name": "cutter", "components": [{"type": "CapsuleCollider", "fields": {"direction": "W"}}]}]})");
  // The message has to name the bad field, so that whoever wrote the scene can find it.
  EXPECT_NE(error.find("direction"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::testing
