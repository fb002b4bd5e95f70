/*
 * Checks an instance holder that searches the scene when it is used, with no claim made by the
 * object itself. Get keeps what it found until that object is destroyed, then searches again.
 */
#include "platform/core/LookedUpInstance.h"

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

class Controller : public Behaviour {};

TEST(LookedUpInstance, FindsTheFirstActiveOneKeepsItAndLooksAgainOnceItIsDestroyed) {
  SceneHarness h;
  LookedUpInstance<Controller> instance;
  EXPECT_EQ(instance.Get(), nullptr) << "none in the scene";

  auto& sleeping = h.MakeWith<Controller>("sleeping");
  sleeping.Owner().SetActive(false);
  EXPECT_EQ(instance.Get(), nullptr) << "inactive objects are not found";

  auto& first = h.MakeWith<Controller>("first");
  EXPECT_EQ(instance.Get(), &first);
  // Now two candidates are active, so a fresh search could return the other one; it also readies
  // sleeping for the last check.
  sleeping.Owner().SetActive(true);
  EXPECT_EQ(instance.Get(), &first) << "the found one is kept, not looked up again";

  Destroy(first.Owner());
  h.Step();
  EXPECT_EQ(instance.Get(), &sleeping) << "after its destruction the next use finds another";
}

}  // namespace
}  // namespace platform::testing
