// Win and lose events: raised with no subscriber, subscribers called in order, and a
// subscriber whose owner was destroyed never called again.
#include "ui/EventHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

TEST(EventHandler, RaisesReachOnlyLiveSubscribersOfTheirOwnEventInOrder) {
  // Each case also names the opposite event, so a raise that reached the wrong list would add an
  // "x" to the calls.
  struct Case {
    const char* name;
    GameEvent* event;
    void (*raise)();
    GameEvent* other;
  };
  for (auto c : {Case{"win", &EventHandler::onGameWin, &EventHandler::OnGameWinEvent, &EventHandler::onGameLose},
                 Case{"lose", &EventHandler::onGameLose, &EventHandler::OnGameLoseEvent, &EventHandler::onGameWin}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    c.raise();  // nobody listens: nothing happens
    std::string calls;
    SceneObject& a = h.Make("A");
    SceneObject& b = h.Make("B");
    SceneObject& d = h.Make("D");
    // The subscription is tied to an owner object, and the owner's life decides whether the
    // callback still runs.
    c.event->Subscribe(a, [&] { calls += "a"; });
    c.event->Subscribe(b, [&] { calls += "b"; });
    c.other->Subscribe(d, [&] { calls += "x"; });
    c.raise();
    EXPECT_EQ(calls, "ab");
    // No frame is stepped before the next raise, so the skip cannot depend on cleanup at the end
    // of a frame. Only b answers, turning "ab" into "abb".
    Destroy(a);
    c.raise();
    EXPECT_EQ(calls, "abb") << "a destroyed subscriber is skipped at once";
    h.Step();
    Destroy(b);
    Destroy(d);
    h.Step();
    // With both owners gone the string stays "abb".
    c.raise();
    EXPECT_EQ(calls, "abb");
  }
}

TEST(EventHandler, SubscribersOfAnEndedSceneAreNotCalledInTheNext) {
  GameHarness h;
  int calls = 0;
  // The event is static and outlives the world, so only the end of the listener's life keeps this
  // callback from running after the restart.
  EventHandler::onGameWin.Subscribe(h.Make("Listener"), [&] { ++calls; });
  h.Restart();
  EventHandler::OnGameWinEvent();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace platform::testing
