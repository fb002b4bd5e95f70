/*
 * Steps a scene at a fixed frame time and checks when coroutines resume and what ends them. A
 * routine runs inside StartRoutine up to its first co_await; each h.Step() then advances one frame
 * and resumes what is due, after that frame's updates. The tests read the outcome from what the
 * bodies record, from the handles and from the scheduler's Count(). A routine belongs to the
 * behaviour that started it and ends with a stop, a deactivation or a destruction.
 */
#include "platform/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/Time.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Seconds per h.Step(), so waits can be counted in frames: 0.3 s is three steps.
constexpr float kFrame = 0.1f;

struct Waiter : Behaviour {
  std::vector<std::string> log;
  // Set by the test from StartRoutine's result; StopsItself reads it to name its own routine.
  RoutineHandle handle;
  Routine Run() {
    log.push_back("begin@" + std::to_string(Time::FrameCount()));
    co_await WaitSeconds(0.3f);
    log.push_back("after-wait@" + std::to_string(Time::FrameCount()));
    co_await NextFrame();
    log.push_back("next-frame@" + std::to_string(Time::FrameCount()));
  }
  Routine StopsItself() {
    co_await NextFrame();  // the handle is known once StartRoutine has returned
    log.push_back("self-stop");
    // The body is still executing here, so the stop shows only at the next co_await, from which it
    // is not resumed.
    StopRoutine(handle);
    co_await NextFrame();
    log.push_back("must not run");
  }
};

TEST(RoutineScheduler, RunsToFirstWaitThenResumesWhenDue) {
  SceneHarness h(kFrame);
  auto& w = h.MakeWith<Waiter>("w");
  h.Step();  // frame 1
  w.handle = w.StartRoutine(w.Run());
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin@1"}));
  EXPECT_TRUE(w.IsRoutineRunning(w.handle));
  h.Step(3);  // frames 2..4: time reaches 0.4 = start 0.1 + 0.3 at frame 4
  EXPECT_EQ(w.log.back(), "after-wait@4");
  h.Step();
  EXPECT_EQ(w.log.back(), "next-frame@5");
  EXPECT_FALSE(w.IsRoutineRunning(w.handle));
}

TEST(RoutineScheduler, ZeroWaitStillWaitsAFrame) {
  SceneHarness h(kFrame);
  struct Zero : Behaviour {
    int phase = 0;
    Routine Run() {
      phase = 1;
      co_await WaitSeconds(0);
      phase = 2;
    }
  };
  auto& z = h.MakeWith<Zero>("z");
  z.StartRoutine(z.Run());
  EXPECT_EQ(z.phase, 1);
  h.Step();
  EXPECT_EQ(z.phase, 2);
}

TEST(RoutineScheduler, StopByHandleFromOutsideAndFromInside) {
  SceneHarness h(kFrame);
  auto& w = h.MakeWith<Waiter>("w");
  auto handle = w.StartRoutine(w.Run());
  w.StopRoutine(handle);
  h.Step(10);
  // The one entry is the "begin" line, written before the stop; ten frames add nothing.
  EXPECT_EQ(w.log.size(), 1u);
  w.log.clear();
  w.handle = w.StartRoutine(w.StopsItself());
  h.Step(3);
  EXPECT_EQ(w.log, (std::vector<std::string>{"self-stop"}));
  EXPECT_EQ(h.world().Routines().Count(), 0u);
  w.StopRoutine(handle);  // stale handle: harmless
}

// Many routines of different lengths, some stopped from outside, some ending on their own:
// each handle keeps naming its own routine however many others end around it.
TEST(RoutineScheduler, EachOfManyHandlesNamesItsOwnRoutineAsOthersEnd) {
  SceneHarness h(kFrame);
  struct Timer : Behaviour {
    std::vector<int> ended;
    Routine Wait(int i) {
      co_await WaitSeconds(0.1f * static_cast<float>(i % 7));
      ended.push_back(i);
    }
  };
  auto& t = h.MakeWith<Timer>("t");
  h.Step();
  constexpr int kCount = 300;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(t.StartRoutine(t.Wait(i)));
  for (int i = 0; i < kCount; i += 5) t.StopRoutine(handles[static_cast<size_t>(i)]);
  for (int frames = 0; frames <= 7; ++frames) {
    SCOPED_TRACE(frames);
    for (int i = 0; i < kCount; ++i) {
      bool stopped = i % 5 == 0;
      // Each check comes before the step, so frames counts the steps already taken: routine 8
      // waits 0.1 s and is done from frames == 1, routine 7 waits zero and is done then too.
      bool done = !stopped && std::max(i % 7, 1) <= frames;  // a zero wait still waits a frame
      EXPECT_EQ(t.IsRoutineRunning(handles[static_cast<size_t>(i)]), !stopped && !done) << "routine " << i;
    }
    h.Step();
  }
  // 300 routines less the 60 stopped ones, those with i divisible by 5, leaves 240.
  EXPECT_EQ(t.ended.size(), static_cast<size_t>(kCount - kCount / 5));
  // A handle of an ended routine stops nothing else.
  t.StartRoutine(t.Wait(3));
  t.StopRoutine(handles[1]);
  h.Step(4);
  // The last to end before this had i % 7 == 6, so a 3 at the back can only come from the new
  // routine.
  EXPECT_EQ(t.ended.back(), 3);
}

TEST(RoutineScheduler, RoutinesEndWithDeactivationAndDestruction) {
  SceneHarness h(kFrame);
  auto& a = h.MakeWith<Waiter>("a");
  auto& b = h.MakeWith<Waiter>("b");
  a.StartRoutine(a.Run());
  b.StartRoutine(b.Run());
  EXPECT_EQ(h.world().Routines().Count(), 2u);
  a.Owner().SetActive(false);
  h.world().Destroy(b.Owner());
  h.Step();
  EXPECT_EQ(h.world().Routines().Count(), 0u);
  a.Owner().SetActive(true);
  h.Step(10);
  EXPECT_EQ(a.log.size(), 1u) << "a deactivated routine does not come back";
}

TEST(RoutineScheduler, DestroyEndsRoutinesAtOnceNotAtTheEndOfTheFrame) {
  // The call falls due in the very frame whose update destroys its owner (or an ancestor
  // of it): routines resume after updates, and must not act for a destroyed object.
  struct Doomed : Behaviour {
    // Points at the test's local, which can still be read after the behaviour is destroyed.
    int* calls;
    Routine Call() {
      co_await WaitSeconds(0.2f);
      ++*calls;
    }
  };
  struct Killer : Behaviour {
    std::function<void()> kill;
    void OnUpdate() override {
      if (Time::FrameCount() == 3) kill();
    }
  };
  for (bool wholeObject : {false, true}) {
    int calls = 0;
    // Starts true so that the later false proves both that the kill ran and that it could not
    // start a new routine.
    bool restarted = true;
    SceneHarness h(kFrame);
    auto& parent = h.Make("parent");
    auto& doomed = h.Make("doomed", &parent).Add<Doomed>();
    doomed.calls = &calls;
    h.Step();  // frame 1
    doomed.StartRoutine(doomed.Call());
    h.MakeWith<Killer>("killer").kill = [&] {
      if (wholeObject)
        h.world().Destroy(parent);
      else
        h.world().Destroy(doomed);
      restarted = static_cast<bool>(doomed.StartRoutine(doomed.Call()));
    };
    h.Step(2);  // frame 3: due, and destroyed in the update before
    EXPECT_EQ(calls, 0) << (wholeObject ? "ancestor destroyed" : "behaviour destroyed");
    EXPECT_FALSE(restarted);
    EXPECT_EQ(h.world().Routines().Count(), 0u);
  }
}

TEST(RoutineScheduler, CallLaterRunsOnceUnlessOwnerStops) {
  SceneHarness h(kFrame);
  auto& w = h.MakeWith<Waiter>("w");
  int calls = 0;
  // Started at time 0: two steps reach 0.2 s, too early, and the third reaches 0.3 s and makes the
  // call.
  w.CallLater(0.25f, [&] { ++calls; });
  h.Step(2);
  EXPECT_EQ(calls, 0);
  h.Step(2);
  EXPECT_EQ(calls, 1);
  h.Step(5);
  EXPECT_EQ(calls, 1);
  w.CallLater(0.1f, [&] { ++calls; });
  w.StopAllRoutines();
  h.Step(5);
  EXPECT_EQ(calls, 1);
}

TEST(RoutineScheduler, StartingOnAnInactiveObjectDoesNothing) {
  SceneHarness h(kFrame);
  auto& w = h.MakeWith<Waiter>("w");
  w.Owner().SetActive(false);
  EXPECT_FALSE(w.StartRoutine(w.Run()));
  // Run logs before its first wait, so an empty log shows the body was never entered.
  EXPECT_TRUE(w.log.empty());
}

}  // namespace
}  // namespace platform::testing
