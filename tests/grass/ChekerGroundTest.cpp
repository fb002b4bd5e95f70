#include "grass/ChekerGround.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "gamesupport/GameHarness.h"
#include "vehicle/Character.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame

// A grass field's trigger box at x < 0, a ground slab at x > 0, nothing beyond x = 20;
// the vehicle with its checker one unit up. The vehicle's drive is locked so that the
// test sets its `direction` (what GetSpeed reads) by hand.
struct Rig {
  GameHarness h{kFrame};
  SceneObject* vehicle = nullptr;
  Character* character = nullptr;
  AudioSource* sound = nullptr;
  ChekerGround* checker = nullptr;

  Rig() {
    Surface("Grass", Layers::kGrass, {-10, 0, 0}, true);
    Surface("Ground", Layers::kGround, {10, -0.25f, 0}, false);
    Surface("Wall", Layers::kDefault, {30, 0, 0}, false);  // on neither layer: not seen
    SceneObject& v = h.Make("Vehicle");
    v.Add<CharacterBody>().SetEnabled(false);
    character = &v.Add<Character>();
    character->config.value = std::make_shared<CharacterConfig>();
    character->lockMove = true;
    SceneObject& c = h.Make("Checker", &v);
    c.SetLocalPosition({0, 1, 0});
    sound = &c.Add<AudioSource>();
    sound->SetLoop(true);
    checker = &c.Add<ChekerGround>();
    checker->clipGrass.value = ClipLibrary::Get("grass_loop");
    checker->clipGround.value = ClipLibrary::Get("ground_loop");
    vehicle = &v;
    h.Step();
  }

  void Surface(const char* name, int layer, Vector3 at, bool trigger) {
    SceneObject& o = h.Make(name);
    o.SetLayer(layer);
    o.SetPosition(at);
    auto& box = o.Add<BoxCollider>();
    box.isTrigger = trigger;
    box.size = {20, 0.5f, 20};
  }

  bool PlaysGrass() const { return sound->IsPlaying() && sound->Clip() == checker->clipGrass.value; }
  bool PlaysGround() const { return sound->IsPlaying() && sound->Clip() == checker->clipGround.value; }
};

enum class Heard { Nothing, Grass, Ground };

struct Case {
  const char* name;
  float x;       // where the vehicle stands
  float speed;   // the length of its direction
  bool boosted;  // car mode
  Heard heard;
};

TEST(ChekerGround, PlaysTheSurfaceUnderAMovingVehicle) {
  const Case cases[] = {
      {"over grass", -5, 1, false, Heard::Grass},
      {"over ground", 5, 1, false, Heard::Ground},
      {"standing over grass", -5, 0, false, Heard::Nothing},
      {"at exactly 0.1", -5, 0.1f, false, Heard::Nothing},
      {"just above 0.1", 5, 0.11f, false, Heard::Ground},
      {"in car mode", -5, 1, true, Heard::Nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.vehicle->SetPosition({c.x, 0, 0});
    rig.character->direction = {c.speed, 0, 0};
    rig.character->lockTakeBoost = c.boosted;
    rig.h.Step();
    EXPECT_EQ(rig.PlaysGrass(), c.heard == Heard::Grass);
    EXPECT_EQ(rig.PlaysGround(), c.heard == Heard::Ground);
  }
}

TEST(ChekerGround, SwitchesClipOnTheNextStepAndKeepsItsStateOverNothing) {
  Rig rig;
  rig.character->direction = {1, 0, 0};
  rig.vehicle->SetPosition({-5, 0, 0});
  rig.h.Step();
  ASSERT_TRUE(rig.PlaysGrass());

  rig.vehicle->SetPosition({5, 0, 0});
  rig.h.Step();
  EXPECT_TRUE(rig.PlaysGround()) << "from grass onto ground";

  rig.vehicle->SetPosition({30, 0, 0});  // above a surface on neither layer
  rig.h.Step(3);
  EXPECT_TRUE(rig.PlaysGround()) << "over nothing the sound goes on";

  rig.character->direction = {};
  rig.h.Step();
  EXPECT_FALSE(rig.sound->IsPlaying());
  rig.character->direction = {1, 0, 0};
  rig.h.Step(3);
  EXPECT_FALSE(rig.sound->IsPlaying()) << "over nothing a stopped sound stays stopped";

  rig.vehicle->SetPosition({-5, 0, 0});
  rig.h.Step();
  EXPECT_TRUE(rig.PlaysGrass());
}

}  // namespace
}  // namespace platform::testing
