/*
 * Plays short particle bursts and looks at the effect just before and just after the half-second
 * check expected to end it. Effect() builds the common fixture; a Ref to the object turns false
 * once it is destroyed, which tells removal apart from mere deactivation.
 */
#include "world/CFX_AutoDestructShuriken.h"

#include <gtest/gtest.h>

#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;

// The object is created unborn and awakened last, so the component starts with its flag and `one`
// already set. With no steady emission, the burst's 1.2 s lifetime decides when the effect is
// empty.
SceneObject& Effect(GameHarness& h, bool onlyDeactivate) {
  SceneObject& o = h.world().CreateUnbornObject("fx");
  auto& ps = o.Add<ParticleSystem>();
  ps.startLifetime = {1.2f, 1.2f};
  ps.burstCount = 5;
  ps.emissionRate = 0;
  ps.duration = 0.05f;
  auto& fx = o.Add<CFX_AutoDestructShuriken>();
  fx.OnlyDeactivate = onlyDeactivate;
  fx.one = &ps;
  h.world().Awaken(o);
  return o;
}

TEST(CFX_AutoDestructShuriken, RemovedAtTheFirstHalfSecondCheckAfterItsParticlesDie) {
  GameHarness h(kFrame);
  Ref<SceneObject> fx(Effect(h, false));
  // 1.46 s is past the particles' 1.2 s life but short of the 1.5 s check.
  h.StepSeconds(1.46f);
  EXPECT_TRUE(fx) << "the 1.0 s check still sees particles";
  h.StepSeconds(0.1f);
  EXPECT_FALSE(fx) << "the 1.5 s check removes it";
}

// The effect lives while any of its systems does: a child system that outlives the
// effect's own keeps it.
TEST(CFX_AutoDestructShuriken, AChildSystemStillAliveKeepsTheEffect) {
  GameHarness h(kFrame);
  SceneObject& o = h.world().CreateUnbornObject("fx");
  auto& own = o.Add<ParticleSystem>();
  own.startLifetime = {0.2f, 0.2f};
  own.burstCount = 5;
  own.emissionRate = 0;
  own.duration = 0.05f;
  auto& child = h.world().CreateUnbornObject("sparks", &o).Add<ParticleSystem>();
  child.startLifetime = {2.2f, 2.2f};
  child.burstCount = 5;
  child.emissionRate = 0;
  child.duration = 0.05f;
  o.Add<CFX_AutoDestructShuriken>().one = &own;
  h.world().Awaken(o);
  Ref<SceneObject> fx(o);
  // Its own particles last 0.2 s, so the checks at 0.5 and 1.0 s have already had the chance to
  // remove it. The child's last 2.2 s, which makes 2.5 s the deciding check, inside the 2.6 s
  // total.
  h.StepSeconds(1.1f);
  EXPECT_TRUE(fx) << "its own particles are gone, the child's are not";
  h.StepSeconds(1.5f);
  EXPECT_FALSE(fx) << "removed at the first check after the child's die";
}

TEST(CFX_AutoDestructShuriken, OnlyDeactivateKeepsItForReuseAndReenablingWatchesAgain) {
  GameHarness h(kFrame);
  SceneObject& fx = Effect(h, true);
  h.StepSeconds(1.6f);
  ASSERT_TRUE(Ref<SceneObject>(fx));
  EXPECT_FALSE(fx.ActiveSelf());
  fx.SetActive(true);
  // The timing starts over from here: the replayed 1.2 s burst outlives the check at 1.0 s and is
  // gone by the next.
  fx.Get<ParticleSystem>()->Play();
  h.StepSeconds(1.0f);
  EXPECT_TRUE(fx.ActiveSelf());
  h.StepSeconds(0.6f);
  EXPECT_FALSE(fx.ActiveSelf());
}

TEST(CFX_AutoDestructShuriken, SetColorTintsBothSystems) {
  GameHarness h(kFrame);
  SceneObject& fx = Effect(h, false);
  SceneObject& other = h.Make("other", &fx);
  auto& second = other.Add<ParticleSystem>();
  auto* behaviour = fx.Get<CFX_AutoDestructShuriken>();
  behaviour->two = &second;
  behaviour->SetColor({0.3f, 0.5f, 0.1f, 1});
  EXPECT_EQ(behaviour->one->StartColor(), Color(0.3f, 0.5f, 0.1f, 1));
  EXPECT_EQ(second.StartColor(), Color(0.3f, 0.5f, 0.1f, 1));
}

TEST(CFX_AutoDestructShuriken, WithoutAParticleSystemItStays) {
  GameHarness h(kFrame);
  SceneObject& o = h.Make("bare");
  o.Add<CFX_AutoDestructShuriken>();
  h.StepSeconds(3);
  EXPECT_TRUE(Ref<SceneObject>(o));
}

}  // namespace
}  // namespace platform::testing
