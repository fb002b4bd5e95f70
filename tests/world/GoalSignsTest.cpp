// The level's signposts on the HUD: the key's drop shows a banner and a marker over the
// key; a shut gate carries a lock until the key is carried, then an arrow; an open gate
// and a taken key show nothing more. Only watching: the gate and key keep their rules.
#include "world/GoalSigns.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"
#include "support/OverlayColours.h"
#include "vehicle/Character.h"
#include "world/Gates.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

struct SignsScene {
  SignsScene() {
    Screen::SetSize(1280, 720);
    SceneObject& cam = h.Make("Main Camera");
    cam.SetPosition({0, 12, -12});
    cam.SetEulerAngles({40, 0, 0});
    cam.Add<Camera>().isMain = true;
    hud = &Spawn(*Template::Load("hud").Value(), h.world());
    gate = Spawn(*Template::Load("gate").Value(), Vector3{0, 0, 10}, Quaternion::Identity()).Get<Gates>();
    SceneObject& vehicle = h.Make("Vehicle");
    vehicle.SetTag("Player");
    character = &vehicle.Add<Character>();
    character->SetEnabled(false);
    h.Step();
    signs = hud->FindInChildren<GoalSigns>(true);
  }
  Items& DropKey(Vector3 at) {
    Items* key = Spawn(*Template::Load("key").Value(), at, Quaternion::Identity()).Get<Items>();
    h.Step();
    return *key;
  }
  size_t Shown(const Ref<ui::WorldMarker>& m) const { return m ? m->targets.size() : 0; }

  GameHarness h{1.0f / 30.0f};
  SceneObject* hud = nullptr;
  Gates* gate = nullptr;
  Character* character = nullptr;
  GoalSigns* signs = nullptr;
};

TEST(GoalSigns, TheKeysDropTheCarryAndTheGateEachChangeTheSigns) {
  SignsScene s;
  ASSERT_TRUE(s.signs && s.signs->banner && s.signs->keyMarker && s.signs->lockMarker && s.signs->gateMarker);
  EXPECT_FALSE(s.signs->BannerShown()) << "no banner before a key drops";
  EXPECT_EQ(s.Shown(s.signs->keyMarker), 0u);
  EXPECT_EQ(s.Shown(s.signs->lockMarker), 1u) << "the shut gate wears a lock";
  EXPECT_EQ(s.Shown(s.signs->gateMarker), 0u);

  Items& key = s.DropKey({2, 0.9f, 0});
  EXPECT_TRUE(s.signs->BannerShown());
  ASSERT_EQ(s.Shown(s.signs->keyMarker), 1u);
  EXPECT_EQ(s.signs->keyMarker->targets[0].Get(), &key.Owner());
  s.h.StepSeconds(s.signs->bannerSeconds + 0.1f);
  EXPECT_FALSE(s.signs->BannerShown()) << "the banner goes after its seconds";
  EXPECT_EQ(s.Shown(s.signs->keyMarker), 1u) << "the marker stays while the key lies";

  s.character->findKey = true;
  key.StartTake();
  s.h.Step();
  EXPECT_EQ(s.Shown(s.signs->keyMarker), 0u) << "taken, the key needs no marker";
  EXPECT_EQ(s.Shown(s.signs->lockMarker), 0u);
  ASSERT_EQ(s.Shown(s.signs->gateMarker), 1u) << "with the key, the way to the gate";
  EXPECT_EQ(s.signs->gateMarker->targets[0].Get(), &s.gate->Owner());

  s.gate->startUnlock = true;
  s.h.Step();
  EXPECT_EQ(s.Shown(s.signs->gateMarker), 0u) << "an opening gate needs no sign";
  EXPECT_EQ(s.Shown(s.signs->lockMarker), 0u);
}

TEST(GoalSigns, AKeyOffTheScreenIsShownAtTheEdgeTowardsIt) {
  SignsScene s;
  ui::WorldMarker& m = *s.signs->keyMarker;
  const ui::ScreenBox screen{0, 0, 1280, 720};
  struct Case {
    Vector3 at;
    bool onScreen;
    float dx, dy;  // the arrow's way (signs only)
    const char* what;
  };
  for (const Case& c : {Case{{0, 0, 4}, true, 0, 1, "in view: over the key, tail down"},
                        Case{{60, 0, 4}, false, 1, 0, "far right"},
                        Case{{-60, 0, 4}, false, -1, 0, "far left"},
                        Case{{0, 0, 120}, false, 0, -1, "far ahead, above the top of the screen"},
                        Case{{25, 0, -40}, false, 1, 1, "behind to the right: right and down, though the picture is mirrored"}}) {
    auto badge = m.Place(c.at, screen, 1);
    ASSERT_TRUE(badge) << c.what;
    EXPECT_EQ(badge->onScreen, c.onScreen) << c.what;
    if (c.onScreen) continue;
    if (c.dx != 0) {
      EXPECT_GT(badge->direction.x * c.dx, 0.2f) << c.what;
    }
    if (c.dy != 0) {
      EXPECT_GT(badge->direction.y * c.dy, 0.0f) << c.what;
    }
    const float r = m.size * 0.5f;
    EXPECT_GE(badge->centre.x, m.margin + r - 0.01f) << c.what;
    EXPECT_LE(badge->centre.x, 1280 - m.margin - r + 0.01f) << c.what;
    EXPECT_GE(badge->centre.y, m.topMargin + r - 0.01f) << c.what << ": below the top bar";
    EXPECT_LE(badge->centre.y, 720 - m.margin - r + 0.01f) << c.what;
  }
  ui::WorldMarker& lock = *s.signs->lockMarker;
  // A gate in view just under the top bar: its badge stays over it, held below the bar,
  // not sent to the edge as if the gate were out of sight.
  for (float y = 2; y < 720; y += 4) {  // never exactly on an edge
    // The world point the camera puts at (640, y): along the screen ray, 20 units out.
    Ray ray = Camera::MainCamera()->ScreenRay(640, y);
    Vector3 at = ray.origin + ray.direction * 20.0f;
    auto badge = m.Place(at, screen, 1);
    if (y < m.topMargin || y > 720 - m.margin) {
      ASSERT_TRUE(badge);
      EXPECT_FALSE(badge->onScreen) << y;
      continue;
    }
    ASSERT_TRUE(badge) << y;
    EXPECT_TRUE(badge->onScreen) << y;
    EXPECT_GE(badge->centre.y, m.topMargin + m.size * 0.5f - 0.01f) << y;
    // The lock shows only in view, but a gate in view shows it, though the lock's place
    // 3 m above the gate lies under the bar.
    if (y > lock.topMargin && y < 720 - lock.margin) {
      auto locked = lock.Place(at, screen, 1);
      ASSERT_TRUE(locked) << y;
      EXPECT_GE(locked->centre.y, lock.topMargin + lock.size * 0.5f - 0.01f) << y;
    }
  }
  EXPECT_FALSE(lock.Place({60, 0, 4}, screen, 1)) << "the lock is only shown in view";
}



// A gate far up the screen, just below the top bar: its lock, 3 m above it, would reach
// under the bar, and the gate is in view all the same: the lock is drawn.
TEST(GoalSigns, AGateJustBelowTheTopBarStillWearsItsLock) {
  SignsScene s;
  ui::WorldMarker& lock = *s.signs->lockMarker;
  Camera& cam = *Camera::MainCamera();
  float z = 10;
  while (z < 400 && cam.WorldToScreen({0, 0, z}).y > lock.topMargin + 15) z += 0.5f;
  const Vector3 screen = cam.WorldToScreen({0, 0, z});
  ASSERT_GT(screen.y, lock.topMargin);
  ASSERT_LT(cam.WorldToScreen(Vector3{0, 0, z} + lock.offset).y, lock.topMargin) << "the lock's own place is under the bar";
  s.gate->Owner().SetPosition({0, 0, z});
  s.h.Step();
  ASSERT_EQ(lock.targets.size(), 1u);
  EXPECT_GT(VerticesOfColour(lock.color), 0) << "the lock is drawn";
}

}  // namespace
}  // namespace platform::testing
