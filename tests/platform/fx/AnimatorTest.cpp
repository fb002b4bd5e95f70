/*
 * Drives an Animator through stepped frames and reads the result from the child objects it moves
 * or shows. Each case builds its tree unborn, adds the motions and then awakens the root, so the
 * settings are in place when the animator first runs. Parameters and playback speed are then
 * changed between steps to see how the motion follows.
 */
#include "platform/fx/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A power of two, so frame times add up without rounding: 0.5 s is exactly 32 frames.
constexpr float kFrame = 1.0f / 64.0f;

AnimatorMotion Motion(MotionKind kind, std::string target = {}) {
  AnimatorMotion m;
  m.kind = kind;
  m.target = std::move(target);
  return m;
}

float Yaw(const SceneObject& o) { return o.LocalEulerAngles().y; }

TEST(Animator, SpinFollowsItsFloatParameterAndThePlaybackSpeed) {
  SceneHarness h(kFrame);
  auto& mower = h.world().CreateUnbornObject("mower");
  auto& blades = h.world().CreateUnbornObject("Blades", &mower);
  auto& anim = mower.Add<Animator>();
  auto spin = Motion(MotionKind::Spin, "Blades");
  // The turn rate is this value times the parameter times the playback speed: 0.5 s at 90 gives 45
  // degrees, then 1 s at half speed adds another 45.
  spin.degreesPerSecond = 90;
  spin.parameter = "speed";
  anim.motions.push_back(spin);
  h.world().Awaken(mower);

  h.StepSeconds(1);
  EXPECT_NEAR(Yaw(blades), 0, 1e-3) << "\"speed\" never set reads 0";
  anim.SetFloat("speed", 1);
  h.StepSeconds(0.5f);
  EXPECT_NEAR(Yaw(blades), 45, 0.01);
  anim.SetSpeed(0.5f);
  h.StepSeconds(1);
  EXPECT_NEAR(Yaw(blades), 90, 0.01);
  anim.SetEnabled(false);
  h.StepSeconds(1);
  EXPECT_NEAR(Yaw(blades), 90, 0.01) << "a disabled animator moves nothing";
  // Disabling stops the motion but keeps the parameter values; an integer that was never set reads
  // 0.
  EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 1);
  EXPECT_EQ(anim.GetInteger("Part"), 0);
}

TEST(Animator, PoseEasesFromTheAuthoredPlacementEachTimeItIsEnabled) {
  SceneHarness h(kFrame);
  auto& gate = h.world().CreateUnbornObject("gate");
  auto& door = h.world().CreateUnbornObject("Door", &gate);
  door.SetLocalPosition({1, 0, 0});
  auto& anim = gate.Add<Animator>();
  auto swing = Motion(MotionKind::Pose, "Door");
  // Turn and offset are added to the authored placement: y goes from 0 to 2 while x stays at 1.
  swing.turn = {0, 90, 0};
  swing.offset = {0, 2, 0};
  swing.duration = 1;
  anim.motions.push_back(swing);
  anim.SetEnabled(false);  // waits in the scene until the gate is unlocked
  h.world().Awaken(gate);
  // This second passes while disabled and must not use up any of the motion's one-second duration.
  h.StepSeconds(1);
  EXPECT_NEAR(Yaw(door), 0, 1e-3);

  anim.SetEnabled(true);
  h.StepSeconds(0.5f);
  EXPECT_NEAR(Yaw(door), 45, 0.1) << "eased: half way at half time";
  EXPECT_NEAR(door.LocalPosition().y, 1, 0.01);
  // Runs well past the duration, so the door has to hold its end pose and not overshoot or repeat.
  h.StepSeconds(2);
  EXPECT_NEAR(Yaw(door), 90, 0.01);
  EXPECT_NEAR(door.LocalPosition().y, 2, 1e-4);
  EXPECT_NEAR(door.LocalPosition().x, 1, 1e-4);

  anim.SetSpeed(2);
  anim.SetEnabled(false);
  anim.SetEnabled(true);
  // No step comes before this check, so the return to the authored pose happens within SetEnabled.
  EXPECT_NEAR(Yaw(door), 0, 0.01) << "enabling again replays from the authored pose";
  h.StepSeconds(0.25f);
  EXPECT_NEAR(Yaw(door), 45, 0.1) << "twice the speed, half the time";
}

TEST(Animator, ShowChildShowsTheStageOfTheIntegerParameter) {
  SceneHarness h(kFrame);
  auto& veg = h.world().CreateUnbornObject("carrot");
  auto& model = h.world().CreateUnbornObject("Model", &veg);
  std::vector<SceneObject*> stages;
  for (const char* n : {"whole", "cut1", "cut2"}) stages.push_back(&h.world().CreateUnbornObject(n, &model));
  auto& anim = veg.Add<Animator>();
  auto show = Motion(MotionKind::ShowChild, "Model");
  show.parameter = "Part";
  anim.motions.push_back(show);
  h.world().Awaken(veg);
  auto shown = [&] {
    std::vector<bool> v;
    for (auto* s : stages) v.push_back(s->ActiveSelf());
    return v;
  };
  // Read before any step: awakening alone must already pick the stage.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "stage 0 from the first frame";
  anim.SetInteger("Part", 2);
  h.Step();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  // Stages are numbered 0 to 2, so 7 is held at 2.
  anim.SetInteger("Part", 7);
  h.Step();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true})) << "past the last stage stays on the last";
  anim.SetInteger("Part", 1);
  h.Step();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace platform::testing
