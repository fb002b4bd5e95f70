/*
 * Runs tweens inside a headless scene and checks what has been written to the target after a
 * counted number of frames. Each test starts tweens through the Tween functions, advances the
 * world with Step, and reads back the object, the callbacks or the tween system's counters. With
 * the 0.125 s frame a one-second tween lasts exactly 8 steps, so the tests can name the very frame
 * on which a tween ends. Callbacks and setters capture locals by reference, so those locals must
 * live as long as the steps that use them.
 */
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A frame time that adds up exactly in floats: 8 frames a second.
constexpr float kFrame = 0.125f;

// A plain float on a component, so that Tween::To has a target that can be destroyed along with
// its object.
struct Holder : Behaviour {
  float value = 0;
};

TEST(Tween, MovesWithTheDefaultEaseAndCallsBackAfterTheFinalValue) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  Vector3 seen{-1, -1, -1};
  int calls = 0;
  Tween::Move(o, {8, 4, 0}, 1.0f).OnComplete([&] {
    seen = o.Position();
    ++calls;
  });
  h.Step(4);
  EXPECT_NEAR(o.Position().x, 8 * 0.75f, 1e-5) << "OutQuad is the default: three quarters of the way at half time";
  // Seven of the eight frames have run by now, so the callback must still be waiting.
  h.Step(3);
  EXPECT_EQ(calls, 0);
  h.Step(1);
  EXPECT_EQ(o.Position(), (Vector3{8, 4, 0}));
  EXPECT_EQ(seen, (Vector3{8, 4, 0}));
  // Extra frames after the end show that the callback does not repeat and that the finished tween
  // is no longer counted as running.
  h.Step(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(h.world().System<TweenSystem>()->RunningCount(), 0u);
}

TEST(Tween, TakesItsStartValueWhenTheDelayEnds) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  // The delay takes 4 frames and the move 8 more. The start is read when the delay ends, not here,
  // so the x of 4 set in between counts: 4 + (10 - 4) * 0.5 = 7 at half time.
  Tween::MoveX(o, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  h.Step(2);
  o.SetPosition({4, 1, 0});  // moved by something else while the tween waits
  h.Step(2);                 // the delay ends: start x = 4
  EXPECT_FLOAT_EQ(o.Position().x, 4);
  h.Step(4);
  EXPECT_FLOAT_EQ(o.Position().x, 7) << "half way from the captured 4 to 10";
  EXPECT_FLOAT_EQ(o.Position().y, 1) << "a one-axis tween leaves the other axes alone";
}

TEST(Tween, LoopsEndWhereTheirLastRoundEnds) {
  struct Case {
    int loops;
    LoopType type;
    // It is 0.5 for both loop types, because a linear Yoyo round runs from 1 back to 0 and crosses
    // the same middle.
    float mid;  // value half way through the second round
    float end;
  };
  // An odd number of Yoyo rounds ends at the target and an even number ends at the start, while
  // Restart ends at the target either way.
  for (const Case& c : {Case{3, LoopType::Restart, 0.5f, 1}, Case{2, LoopType::Yoyo, 0.5f, 0},
                        Case{3, LoopType::Yoyo, 0.5f, 1}, Case{2, LoopType::Restart, 0.5f, 1}}) {
    SceneHarness h(kFrame);
    auto& holder = h.MakeWith<Holder>("h");
    int calls = 0;
    float atCallback = -1;
    Tween::To(holder, [&] { return holder.value; }, [&](float v) { holder.value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] {
          ++calls;
          atCallback = holder.value;
        });
    // One full round of 8 frames plus half of the second.
    h.Step(8 + 4);
    EXPECT_FLOAT_EQ(holder.value, c.mid) << c.loops;
    // Stops one frame short of the end. With 2 loops this is 3 more frames, 15 of 16 in total, and
    // with 3 loops it is 11 more, 23 of 24.
    h.Step(8 * (c.loops - 1) - 4 - 1);
    EXPECT_EQ(calls, 0) << c.loops;
    h.Step(1);
    EXPECT_EQ(calls, 1) << c.loops;
    EXPECT_EQ(holder.value, c.end) << c.loops;
    EXPECT_EQ(atCallback, c.end) << c.loops;
  }
}

TEST(Tween, YoyoOfTwoGoesThereAndBackWithAMirroredEase) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  o.SetPosition({0, 2, 0});
  // OutCubic gives 0.875 at half time, so y is 2 + 2 * 0.875 = 3.75 on the way up. The return
  // plays the same curve backwards and passes 3.75 again at its middle; easing the return afresh
  // would give 2.25 there.
  Tween::MoveY(o, 4, 1.0f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutCubic);
  h.Step(4);
  float up = o.Position().y;
  h.Step(8);
  EXPECT_FLOAT_EQ(o.Position().y, up) << "the way back retraces the way there";
  h.Step(4);
  EXPECT_EQ(o.Position().y, 2.0f);
}

// Both tweens write the whole position or a part of it on each frame, so start order decides which
// y remains. On a the hop starts last and keeps its y; on b the move starts last and overwrites
// the y that MoveY has just set.
TEST(Tween, TweensOnOneValueApplyInStartOrderSoTheLaterOneWins) {
  SceneHarness h(kFrame);
  auto& a = h.Make("a");
  Tween::Move(a, {8, 0, 8}, 1.0f).SetEase(Ease::Linear);
  Tween::MoveY(a, 4, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
  auto& b = h.Make("b");
  Tween::MoveY(b, 4, 1.0f).SetEase(Ease::Linear);
  Tween::Move(b, {8, 0, 8}, 1.0f).SetEase(Ease::Linear);
  h.Step(2);
  // After 2 of 8 frames the move is a quarter done, giving x and z of 2. The hop takes 4 frames
  // each way, so it is half way up at y = 2.
  EXPECT_EQ(a.Position(), (Vector3{2, 2, 2}));
  EXPECT_EQ(b.Position().y, 0.0f) << "the move started last and sets y too, from the y both started at";
  h.Step(2);
  EXPECT_EQ(a.Position(), (Vector3{4, 4, 4}));
  h.Step(4);
  EXPECT_EQ(a.Position(), (Vector3{8, 0, 8})) << "both end on the same frame; the hop comes back down";
}

TEST(Tween, DestroyedTargetStopsItsTweensSilently) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  auto& holder = h.MakeWith<Holder>("holder");
  int calls = 0;
  int sets = 0;
  Tween::Move(o, {8, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  // Counting the writes matters here, since the value alone would not reveal a setter that runs
  // again with the same result.
  Tween::To(holder, [&] { return holder.value; }, [&](float v) { holder.value = v; ++sets; }, 1, 1.0f)
      .OnComplete([&] { ++calls; });
  h.Step(4);
  int setsBefore = sets;
  Destroy(o);
  Destroy(holder.Owner());
  h.Step(8);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sets, setsBefore) << "no value is written once the target is being destroyed";
  EXPECT_EQ(h.world().System<TweenSystem>()->RunningCount(), 0u);
}

TEST(Tween, ObjectDestroyedJustBeforeTheLastFrameGetsNoCallback) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  int calls = 0;
  // Destroys its owner in its eighth update, the same frame in which the one-second tween would
  // finish. Updates come before tweens within a frame, so the tween finds its target already being
  // destroyed and must not complete.
  struct Killer : Behaviour {
    int frames = 0;
    void OnUpdate() override {
      if (++frames == 8) Destroy(Owner());
    }
  };
  o.Add<Killer>();
  Tween::Move(o, {8, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  h.Step(10);
  EXPECT_EQ(calls, 0);
}

TEST(Tween, CallbackWhoseTargetAnEarlierCallbackDestroyedIsDropped) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  std::vector<std::string> calls;
  // Both tweens end on frame 4 and their callbacks run in start order. The first one destroys the
  // shared target, so the second must be checked again just before it is called, not only when its
  // tween finished.
  Tween::Move(o, {8, 0, 0}, 0.5f).OnComplete([&] {
    calls.push_back("move");
    Destroy(o);
  });
  Tween::Scale(o, {2, 2, 2}, 0.5f).OnComplete([&] { calls.push_back("scale"); });
  h.Step(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"move"}));
}

TEST(Tween, KilledTweenStopsWhereItIsWithoutCallback) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  int calls = 0;
  TweenHandle t = Tween::MoveX(o, 8, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  // Half of the second has passed, so x stands at 4 and must stay there after the kill.
  h.Step(4);
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  h.Step(8);
  EXPECT_FLOAT_EQ(o.Position().x, 4);
  EXPECT_EQ(calls, 0);
  t.Kill();  // a second kill, or a kill of a finished tween, does nothing
  Tween::Scale(o, {2, 2, 2}, 1.0f);
  Tween::MoveZ(o, 3, 1.0f);
  // Counts just the two tweens started above; the MoveX killed earlier no longer belongs to the
  // object's active ones.
  EXPECT_EQ(Tween::Kill(o), 2);
}

TEST(Tween, PunchAndShakeReturnExactlyToTheStartScale) {
  // Quarter frames of 0.03125 s give these short tweens several samples. The 8 steps cover 0.25 s,
  // enough for both the 0.2 s punch and the 0.1 s shake to finish.
  SceneHarness h(kFrame / 4);
  auto& punched = h.Make("punched");
  punched.SetLocalScale({2, 1.5f, 0.3f});
  auto& shaken = h.Make("shaken");
  float punchPeak = 0, shakePeak = 0;
  bool punchDone = false, shakeDone = false;
  Tween::PunchScale(punched, {0.1f, 0.1f, 0.1f}, 0.2f, 1, 1).OnComplete([&] { punchDone = true; });
  Tween::ShakeScale(shaken, 0.1f, 0.1f, 2, 90, true).OnComplete([&] { shakeDone = true; });
  for (int i = 0; i < 8; ++i) {
    h.Step();
    punchPeak = std::max(punchPeak, punched.LocalScale().x - 2);
    Vector3 d = shaken.LocalScale() - Vector3::One();
    shakePeak = std::max(shakePeak, d.Magnitude());
  }
  EXPECT_NEAR(punchPeak, 0.1f, 0.02f) << "the push reaches about the punch vector";
  EXPECT_GT(shakePeak, 0.01f);
  // The strength limits each axis separately, so the longest possible offset is the cube's
  // diagonal, 0.1 * sqrt(3), or about 0.173.
  EXPECT_LE(shakePeak, 0.1f * std::sqrt(3.0f) + 1e-4f) << "a shake stays within its strength per axis";
  EXPECT_TRUE(punchDone);
  EXPECT_TRUE(shakeDone);
  // Compared exactly, because a small remainder left by each effect would add up when it is played
  // again and again.
  EXPECT_EQ(punched.LocalScale(), (Vector3{2, 1.5f, 0.3f}));
  EXPECT_EQ(shaken.LocalScale(), Vector3::One());
}

// The first value drawn from seed 42 is noted, then the scene starts from the same seed. If the
// shake took even one number from the shared generator, the next draw would no longer match.
TEST(Tween, ShakeDoesNotDrawFromTheGameRandomGenerator) {
  Random::Seed(42);
  float expected = Random::Value();
  SceneHarness h(kFrame, 42);
  Tween::ShakeScale(h.Make("o"), 0.5f, 1.0f, 10);
  h.Step(8);
  EXPECT_EQ(Random::Value(), expected);
}

TEST(Tween, RotationTakesTheShortestWay) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  o.SetEulerAngles({0, 350, 0});
  // From 350 to 10 degrees is 20 degrees through zero, so half time is at yaw 0. Going the long
  // way round would put it at 180.
  Tween::Rotate(o, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  h.Step(4);
  float yaw = o.EulerAngles().y;
  // A yaw just below 360 is as close to zero as one just above it, hence the smaller of the two
  // distances.
  EXPECT_LT(std::min(yaw, 360 - yaw), 0.05f) << yaw;
  h.Step(4);
  EXPECT_LT(Quaternion::Angle(o.Rotation(), Quaternion::Euler(0, 10, 0)), 0.1f);
}

TEST(Tween, GetterSetterKindsAndScaledTime) {
  SceneHarness h(kFrame);
  auto& holder = h.MakeWith<Holder>("holder");
  Color colour = Color::White();
  Vector3 v{};
  Tween::To(holder, [&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 1, 1, 0}, 1.0f)
      .SetEase(Ease::Linear);
  Tween::To(holder, [&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{2, 4, 8}, 1.0f).SetEase(Ease::Linear);
  // At half speed 8 frames advance the tweens by 0.5 s, which leaves them half way. The 4 frames
  // at full speed later supply the rest.
  Time::SetScale(0.5f);
  h.Step(8);
  EXPECT_FLOAT_EQ(colour.a, 0.5f) << "tweens run on scaled time";
  EXPECT_EQ(v, (Vector3{1, 2, 4}));
  Time::SetScale(1);
  h.Step(4);
  EXPECT_EQ(colour, (Color{1, 1, 1, 0}));
}

// The first tween gains a frame at once, 1 - 0.125 / 0.5 = 0.75, and ends on frame 4, where its
// callback starts the second. That one gets no time on frame 4: its delay fills frames 5 and 6,
// and frames 7 and 8 bring it to 0.5. Had it advanced on frame 4 as well, the last check would
// read 0.75.
TEST(Tween, StartedInUpdateAdvancesThatFrameAndChainedInACallbackStartsAfterIt) {
  SceneHarness h(kFrame);
  struct Starter : Behaviour {
    std::vector<float>* trace;
    float speed = 1;
    bool started = false;
    void OnUpdate() override {
      if (started) return;
      // Set before the tween starts, so that later updates do not start another one.
      started = true;
      Tween::To(*this, [this] { return speed; }, [this](float s) { speed = s; }, 0.0f, 0.5f)
          .SetEase(Ease::Linear)
          .OnComplete([this] {
            Tween::To(*this, [this] { return speed; }, [this](float s) { speed = s; }, 1.0f, 0.5f)
                .SetDelay(0.25f)
                .SetEase(Ease::Linear);
          });
    }
  };
  auto& s = h.MakeWith<Starter>("s");
  h.Step();
  EXPECT_FLOAT_EQ(s.speed, 0.75f);
  h.Step(3);
  EXPECT_FLOAT_EQ(s.speed, 0.0f);
  h.Step(2);
  EXPECT_FLOAT_EQ(s.speed, 0.0f) << "still in the second tween's delay";
  h.Step(2);
  EXPECT_FLOAT_EQ(s.speed, 0.5f);
}

TEST(Tween, FinishedRecordsAreReused) {
  SceneHarness h(kFrame);
  auto& o = h.Make("o");
  auto* system = h.world().System<TweenSystem>();
  // Each round starts a two-frame and a one-frame tween and lets both finish, so no more than two
  // are alive at once. A pool that did not reuse records would reach 100.
  for (int i = 0; i < 50; ++i) {
    Tween::MoveX(o, static_cast<float>(i), 0.25f);
    Tween::Scale(o, {1, 1, 1}, 0.125f).OnComplete([] {});
    h.Step(2);
  }
  EXPECT_LE(system->PoolSize(), 3u);
}

}  // namespace
}  // namespace platform::testing
