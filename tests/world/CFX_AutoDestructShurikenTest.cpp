#include "world/CFX_AutoDestructShuriken.h"

#include <gtest/gtest.h>

#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;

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
  h.StepSeconds(1.46f);
  EXPECT_TRUE(fx) << "the 1.0 s check still sees particles";
  h.StepSeconds(0.1f);
  EXPECT_FALSE(fx) << "the 1.5 s check removes it";
}

TEST(CFX_AutoDestructShuriken, OnlyDeactivateKeepsItForReuseAndReenablingWatchesAgain) {
  GameHarness h(kFrame);
  SceneObject& fx = Effect(h, true);
  h.StepSeconds(1.6f);
  ASSERT_TRUE(Ref<SceneObject>(fx));
  EXPECT_FALSE(fx.ActiveSelf());
  fx.SetActive(true);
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
