/*
 * Checks how many particles an effect holds, how long it counts as alive and how its particles
 * change with age. Effects are built unborn, configured, awakened and then stepped. Emission over
 * time, bursts included, happens during steps, while Emit adds particles within the call. An
 * effect is alive while it has particles or emission still to come, and by default its active
 * children count as well.
 */
#include "platform/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 1.0f / 64.0f;

// An effect built unborn, so its settings are in place before it awakes and plays.
ParticleSystem& MakeEffect(SceneHarness& h, const char* name, SceneObject* parent = nullptr) {
  auto& o = h.world().CreateUnbornObject(name, parent);
  auto& ps = o.Add<ParticleSystem>();
  // With no steady emission, a test sees just the particles it asks for.
  ps.emissionRate = 0;
  // Equal bounds take the chance out of lifetimes: 1.2 s is 76.8 frames, so particles outlast 76
  // steps but not 77.
  ps.startLifetime = {1.2f, 1.2f};
  return ps;
}

TEST(ParticleSystem, ABurstIsAliveExactlyAsLongAsItsParticlesLive) {
  SceneHarness h(kFrame);
  auto& ps = MakeEffect(h, "puff");
  ps.burstCount = 20;
  h.world().Awaken(ps.Owner());
  EXPECT_EQ(ps.ParticleCount(), 0) << "the burst leaves with the next step";
  EXPECT_TRUE(ps.IsAlive()) << "a burst still to leave keeps it alive";
  h.Step();
  EXPECT_EQ(ps.ParticleCount(), 20);
  h.Step(76);  // 1.1875 s after the burst
  EXPECT_EQ(ps.ParticleCount(), 20);
  EXPECT_TRUE(ps.IsAlive());
  h.Step();  // 1.203 s
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.IsPlaying()) << "its one-second cycle is over";
}

TEST(ParticleSystem, EmissionFollowsRateDurationAndLooping) {
  struct Case {
    const char* label;
    float rate;
    int burst;
    bool looping;
    float duration, seconds;
    int expected;
    bool alive;  // after `seconds`, with particles long dead
  };
  // Bursts leave at the start of each cycle, and a cycle starting exactly at the end of the run
  // counts: with 0.5 s cycles over 1 s they leave at 0, 0.5 and 1, giving 3 * 5 = 15. The first
  // row emits for one second only, so the other second adds nothing to its 10.
  const Case cases[] = {
      {"10/s for one second", 10, 0, false, 1.0f, 2.0f, 10, false},
      {"a burst each half-second cycle", 0, 5, true, 0.5f, 1.0f, 15, true},
      {"rate and burst in loops", 4, 2, true, 1.0f, 2.0f, 4 * 2 + 2 * 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SceneHarness h(kFrame);
    auto& ps = MakeEffect(h, "fx");
    ps.emissionRate = c.rate;
    ps.burstCount = c.burst;
    ps.looping = c.looping;
    ps.duration = c.duration;
    // Far longer than any run here, so the particle count equals the total emitted.
    ps.startLifetime = {100, 100};
    h.world().Awaken(ps.Owner());
    h.StepSeconds(c.seconds);
    EXPECT_EQ(ps.ParticleCount(), c.expected);
    ps.Clear();
    EXPECT_EQ(ps.IsAlive(), c.alive) << "with no particle left, only pending emission keeps it alive";
  }
}

TEST(ParticleSystem, ChildSystemsPlayStopAndCountAsAlive) {
  SceneHarness h(kFrame);
  auto& parent = MakeEffect(h, "effect");
  auto& child = MakeEffect(h, "sparks", &parent.Owner());
  child.burstCount = 3;
  child.startLifetime = {5, 5};
  h.world().Awaken(parent.Owner());
  h.Step(10);
  // The parent has no rate and no burst of its own, so without its children it has nothing to wait
  // for.
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive(true));
  // Reaches the child and removes its live particles at once, as the count is read without a step.
  parent.Stop(true, true);
  EXPECT_EQ(child.ParticleCount(), 0);
  EXPECT_FALSE(parent.IsAlive());
  parent.Play();
  h.Step();
  EXPECT_EQ(child.ParticleCount(), 3) << "playing the parent replays its children";
  child.Owner().SetActive(false);
  EXPECT_FALSE(parent.IsAlive()) << "inactive children do not count";
  EXPECT_EQ(child.ParticleCount(), 0) << "deactivation clears the particles";
  child.Owner().SetActive(true);
  h.Step();
  EXPECT_EQ(child.ParticleCount(), 3) << "an effect set to play on awake plays again when reactivated";
}

TEST(ParticleSystem, ATintSetRightAfterSpawningColoursTheBurst) {
  SceneHarness h(kFrame);
  auto& ps = MakeEffect(h, "clippings");
  ps.burstCount = 14;
  ps.colorVariation = 0.25f;
  h.world().Awaken(ps.Owner());  // a spawned copy plays on awake...
  Color grass{0.3f, 0.6f, 0.1f, 1};
  // Works because the burst waits for the next step and takes the start colour when it leaves.
  ps.SetStartColor(grass);  // ...and is tinted by the field in the same frame
  h.Step();
  ASSERT_EQ(ps.ParticleCount(), 14);
  for (const Particle& p : ps.Particles()) {
    // One brightness factor scales the channels of a particle together, so 0.6 / 0.3 stays 2 while
    // green itself may range from 0.45 to 0.75.
    EXPECT_NEAR(p.color.g / p.color.r, 2.0f, 1e-3) << "the grass hue, brightness varied";
    EXPECT_NEAR(p.color.g, 0.6f, 0.6f * 0.25f + 1e-4);
  }
}

TEST(ParticleSystem, StartColourAppliesToNewParticlesAndParticlesFallFadeAndGrow) {
  SceneHarness h(kFrame);
  auto& ps = MakeEffect(h, "clippings");
  // Without a starting speed, gravity alone moves the particles.
  ps.startSpeed = {0, 0};
  ps.gravity = 1;
  ps.endSize = 3;
  ps.startSize = {0.1f, 0.1f};
  ps.startLifetime = {1, 1};
  ps.Owner().SetPosition({2, 5, 0});
  h.world().Awaken(ps.Owner());
  ps.Emit(1);
  // Set between two emissions: the colour is taken at birth, so the first particle stays white.
  ps.SetStartColor({0.2f, 0.8f, 0.1f, 1});
  ps.Emit(1);
  ASSERT_EQ(ps.ParticleCount(), 2);
  EXPECT_EQ(ps.Particles()[0].color, Color::White());
  EXPECT_EQ(ps.Particles()[1].color, Color(0.2f, 0.8f, 0.1f, 1));
  EXPECT_EQ(ps.Particles()[0].position, Vector3(2, 5, 0)) << "born where the effect is";
  h.Step(48);  // 0.75 s
  const Particle& p = ps.Particles()[1];
  // The exact fall is about 2.76. Moving frame by frame strays slightly from that, hence the wide
  // tolerance.
  EXPECT_NEAR(p.position.y, 5 - 0.5f * 9.81f * 0.75f * 0.75f, 0.1f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.02f) << "half way through its fading half";
  // Size grows evenly with age from 1 to 3 times the start: at 0.75 of its life it is 2.5 times,
  // or 0.25.
  EXPECT_NEAR(p.size, 0.1f * (1 + 2 * 0.75f), 0.005f);
  EXPECT_FLOAT_EQ(p.color.g, 0.8f);
}

TEST(ParticleSystem, EmitIsBoundedAndIgnoredWhileInactive) {
  SceneHarness h(kFrame);
  auto& ps = MakeEffect(h, "fx");
  ps.maxParticles = 5;
  h.world().Awaken(ps.Owner());
  // Asks for 9 with room for 5; the excess is dropped.
  ps.Emit(9);
  EXPECT_EQ(ps.ParticleCount(), 5);
  ps.Owner().SetActive(false);
  ps.Emit(2);
  ps.Play();
  // Deactivation cleared the five, and neither Emit nor Play may add or start anything on an
  // inactive object.
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
  // An inactive effect also leaves the system's list.
  EXPECT_TRUE(FxSystem::Of(h.world())->ParticleSystems().empty());
}

}  // namespace
}  // namespace platform::testing
