/*
 * Follows a static instance slot through the lives of three objects. Each Manager tries to claim
 * the slot when it is created and records whether it succeeded; the holder keeps it until its
 * object is destroyed.
 */
#include "platform/core/ClaimedInstance.h"

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

class Manager : public Behaviour {
 public:
  static ClaimedInstance<Manager> instance;
  bool claimed = false;

 protected:
  void OnCreate() override { claimed = instance.Claim(*this); }
};
ClaimedInstance<Manager> Manager::instance;

TEST(ClaimedInstance, FirstCreatedHoldsItUntilDestroyedThenTheNextCreatedTakesIt) {
  SceneHarness h;
  // The slot is static and outlasts any one scene, so it is emptied before the first claim and
  // again at the end.
  Manager::instance.Reset();
  auto& first = h.MakeWith<Manager>("first");
  auto& second = h.MakeWith<Manager>("second");
  EXPECT_TRUE(first.claimed);
  EXPECT_FALSE(second.claimed) << "a later object leaves a live holder alone";
  EXPECT_EQ(Manager::instance.Get(), &first);

  Destroy(first.Owner());
  // The step completes the destruction before the slot is read.
  h.Step();
  EXPECT_FALSE(Manager::instance) << "a destroyed holder reads as empty";
  EXPECT_EQ(Manager::instance.Get(), nullptr) << "the survivor does not take it without being created again";

  auto& third = h.MakeWith<Manager>("third");
  EXPECT_TRUE(third.claimed);
  EXPECT_EQ(Manager::instance.Get(), &third);
  Ref<Manager> asRef = Manager::instance;
  EXPECT_EQ(asRef.Get(), &third) << "it reads as a plain Ref";
  Manager::instance.Reset();
}

}  // namespace
}  // namespace platform::testing
