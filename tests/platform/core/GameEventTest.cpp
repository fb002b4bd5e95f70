#include "platform/core/GameEvent.h"

#include <gtest/gtest.h>

#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(GameEvent, DestroyedSubscriberIsNeverCalledEvenWithoutUnsubscribing) {
  SceneHarness h;
  static GameEvent event;  // static like the game's events: it outlives every scene
  std::vector<std::string> calls;
  auto& a = h.Make("a");
  auto& b = h.Make("b");
  event.Subscribe(a, [&] { calls.push_back("a"); });
  event.Subscribe(b, [&] { calls.push_back("b"); });
  event.Raise();
  h.world().Destroy(a);
  event.Raise();  // a is on its way out: not called, though freed only at the frame's end
  h.Step();
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "b"}));
  // A scene change: everything dies, the event stays and stays safe.
  h.Restart();
  event.Raise();
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(event.Count(), 0u);
}

TEST(GameEvent, RaiseCallsThoseSubscribedWhenItBegan) {
  SceneHarness h;
  GameEvent event;
  std::vector<std::string> calls;
  auto& a = h.Make("a");
  auto& b = h.Make("b");
  auto& c = h.Make("c");
  event.Subscribe(a, [&] {
    calls.push_back("a");
    event.Unsubscribe(b);                                    // b is skipped in this raise
    event.Subscribe(c, [&] { calls.push_back("c"); });  // c waits for the next raise
  });
  event.Subscribe(b, [&] { calls.push_back("b"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  calls.clear();
  event.Unsubscribe(a);
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

}  // namespace
}  // namespace platform::testing
