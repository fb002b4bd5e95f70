/*
 * Steps small scenes of particle bursts and checks the sprite list the render system builds from
 * them: how many sprites each camera's pass holds, in what order, and which particles are left
 * out. The tests place cameras and bursts first, then step the world so the bursts emit, then
 * build the list. Passes point into one shared sprite array by a begin and an end index, so
 * per-camera checks go through those ranges, while the counts cover the whole list.
 */
#include "platform/render/ParticleBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 1.0f / 64.0f;

class ParticleBatchScene : public ::testing::Test {
 protected:
  Camera& AddCamera(const char* name, Vector3 pos, Vector3 euler = {}) {
    auto& o = h.Make(name);
    o.SetPosition(pos);
    o.SetEulerAngles(euler);
    return o.Add<Camera>();
  }
  // A burst of `count` particles that stay where they start (within `radius` of `pos`)
  // for half a second.
  ParticleSystem& AddBurst(const char* name, Vector3 pos, int count, float radius = 0.5f) {
    // Made unborn so that the fields below are in place before Awaken. Tests may still change the
    // returned system as long as they do it before the first step, when the burst leaves.
    auto& o = h.world().CreateUnbornObject(name);
    o.SetPosition(pos);
    auto& ps = o.Add<ParticleSystem>();
    // With no steady emission, burstCount alone decides how many particles exist, and tests can
    // compare exact counts.
    ps.emissionRate = 0;
    ps.burstCount = count;
    ps.startSpeed = {0, 0};
    ps.startLifetime = {0.5f, 0.5f};
    ps.shape = EmitShape::Sphere;
    ps.shapeRadius = radius;
    ps.SetStartColor({1, 0, 1, 1});
    h.world().Awaken(o);
    return ps;
  }
  const DrawList& Build() { return h.world().System<RenderSystem>()->BuildDrawList(); }
  SceneHarness h{kFrame};
};

TEST_F(ParticleBatchScene, ABurstIsOneBatchWhileItLivesAndNothingOnceItDied) {
  AddCamera("Cam", {0, 0, -10});
  AddBurst("Puff", {0, 0, 0}, 40);
  // The baseline: draw calls of the scene while no particle exists yet.
  int before = Build().counts.drawCalls;
  EXPECT_EQ(Build().counts.particles, 0) << "the burst leaves with the next step";
  h.Step();
  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 1u);
  EXPECT_EQ(list.counts.particles, 40);
  EXPECT_EQ(list.passes[0].particleEnd - list.passes[0].particleBegin, 40u);
  EXPECT_EQ(list.particles.size(), 40u);
  EXPECT_EQ(list.counts.drawCalls, before + 1) << "all of it in one draw";
  for (const auto& s : list.particles) {
    EXPECT_EQ(s.color[0], 255);
    EXPECT_EQ(s.color[1], 0);
    EXPECT_EQ(s.color[3], 255);
    EXPECT_GT(s.size, 0);
  }
  h.StepSeconds(0.6f);
  EXPECT_EQ(Build().counts.particles, 0);
  EXPECT_TRUE(Build().particles.empty());
  EXPECT_EQ(Build().counts.drawCalls, before) << "no empty batch is drawn";
}

TEST_F(ParticleBatchScene, EachCameraGetsWhatItSeesFarthestFirst) {
  AddCamera("Ahead", {0, 0, -10});
  // Turned half round, it looks down -z from z = 10 and has both bursts ahead, at z = 0 and z =
  // -20. The first camera looks up +z from z = -10, so only the burst at 0 lies ahead of it.
  auto& back = AddCamera("Back", {0, 0, 10}, {0, 180, 0});
  back.depth = 1;
  AddBurst("Middle", {0, 0, 0}, 30, 3.0f);
  AddBurst("Behind the first", {0, 0, -20}, 5, 0.1f);
  h.Step();
  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 2u);
  const auto& a = list.passes[0];
  const auto& b = list.passes[1];
  EXPECT_EQ(a.particleEnd - a.particleBegin, 30u) << "the burst behind it is culled";
  EXPECT_EQ(b.particleEnd - b.particleBegin, 35u) << "the second camera sees both";
  // Sprites count once per camera that draws them: 30 + 35 = 65, though only 35 particles exist.
  EXPECT_EQ(list.counts.particles, 65);
  EXPECT_EQ(list.counts.culledParticles, 5);
  for (const auto* pass : {&a, &b}) {
    // Order goes by depth along the view direction, not by distance to the eye. For the first
    // camera a sprite at z = 2 has depth 12 and must precede one at z = -1 with depth 9; equal
    // depths may stand either way.
    Vector3 forward = pass == &a ? Vector3{0, 0, 1} : Vector3{0, 0, -1};
    for (uint32_t i = pass->particleBegin + 1; i < pass->particleEnd; ++i)
      EXPECT_GE(Vector3::Dot(list.particles[i - 1].position - pass->eye, forward),
                Vector3::Dot(list.particles[i].position - pass->eye, forward))
          << "sprite " << i << " nearer than the one after it";
  }
}

TEST_F(ParticleBatchScene, OnlyActiveEnabledSystemsWithVisibleParticlesDraw) {
  AddCamera("Cam", {0, 0, -10});
  auto& shown = AddBurst("Shown", {0, 0, 0}, 10);
  auto& disabled = AddBurst("Disabled", {1, 0, 0}, 10);
  auto& hidden = AddBurst("Hidden", {-1, 0, 0}, 10);
  auto& faded = AddBurst("Faded", {0, 1, 0}, 10);
  // Set before the step, so these particles are born with zero alpha: 30 of the 40 are left to
  // draw.
  faded.SetStartColor({1, 1, 1, 0});
  h.Step();
  EXPECT_EQ(Build().counts.particles, 30);
  // No step follows these changes, so the very next list has to reflect them.
  disabled.SetEnabled(false);
  hidden.Owner().SetActive(false);
  EXPECT_EQ(Build().counts.particles, 10);
  shown.Stop(true, true);
  EXPECT_EQ(Build().counts.particles, 0);
}

TEST_F(ParticleBatchScene, ParticlesWithBrokenNumbersAreLeftOut) {
  AddCamera("Cam", {0, 0, -10});
  AddBurst("Fine", {0, 0, 0}, 20, 2.0f);
  auto& broken = AddBurst("Broken", {0, 0, 1}, 20, 2.0f);
  broken.startSpeed = {std::nanf(""), std::nanf("")};
  h.Step(2);
  // The broken particles are still alive, so their absence from the list comes from building it,
  // not from their having died.
  ASSERT_EQ(broken.ParticleCount(), 20);
  const DrawList& list = Build();
  EXPECT_EQ(list.counts.particles, 20);
  for (const auto& s : list.particles) EXPECT_TRUE(std::isfinite(s.position.x));
}

TEST_F(ParticleBatchScene, ASpritesSeedStaysWithItsParticle) {
  // The seed shapes the sprite; were it to change as others die and the list reorders,
  // shapes would flicker. Still particles are told apart by where they stay.
  AddCamera("Cam", {0, 0, -10});
  auto& ps = AddBurst("Puff", {0, 0, 0}, 12, 2.0f);
  // Lifetimes spread to both sides of the 0.5 s waited below, so that some particles die and
  // others live on.
  ps.startLifetime = {0.1f, 1.0f};
  h.Step();
  std::vector<std::pair<Vector3, float>> seeds;
  for (const auto& s : Build().particles) seeds.emplace_back(s.position, s.seed);
  ASSERT_EQ(seeds.size(), 12u);
  EXPECT_NE(seeds[0].second, seeds[1].second) << "particles differ";
  h.StepSeconds(0.5f);
  const DrawList& later = Build();
  ASSERT_GT(later.particles.size(), 0u);
  ASSERT_LT(later.particles.size(), 12u) << "some died and were swapped out";
  for (const auto& s : later.particles) {
    auto it = std::find_if(seeds.begin(), seeds.end(), [&](const auto& e) { return e.first == s.position; });
    ASSERT_NE(it, seeds.end());
    EXPECT_EQ(s.seed, it->second);
    EXPECT_GE(s.seed, 0.0f);
    EXPECT_LT(s.seed, 1.0f);
  }
}

}  // namespace
}  // namespace platform::testing
