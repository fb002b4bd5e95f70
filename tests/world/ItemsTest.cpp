// Keys and collectibles: the spin while lying, the pause after the pick-up, the flight to
// the camera's display point, the ride with the camera, the hand-over to the collection
// room, the button's effect, the shrink and the removal; a key's mark on the vehicle and
// its save.
#include "world/Items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "collection/CollectionRoom.h"
#include "gamesupport/GameFixtures.h"
#include "grass/Cutter.h"
#include "grass/ZoneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Spawn.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/SimpleCamFollow.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;
const Vector3 kDisplay{10, 0, 0};  // the display point, 10 units from where the item lies

// The main camera with its follow's two points: the display point is a child of the
// camera, so what becomes its sibling rides with the camera.
struct CameraRig {
  explicit CameraRig(GameHarness& h) {
    camera = &h.Make("Main Camera");
    camera->SetPosition({10, 0, -5});
    camera->Add<Camera>().isMain = true;
    auto& follow = camera->Add<SimpleCamFollow>();
    display = &h.Make("Display", camera);
    display->SetLocalPosition({0, 0, 5});
    collection = &h.Make("Collection");
    collection->SetPosition({10, 4, 0});
    follow.screenCameraPos = display;
    follow.screenCollection = collection;
  }
  SceneObject* camera;
  SceneObject* display;
  SceneObject* collection;
};

Items& MakeItem(GameHarness& h, int id, ItemType type = ItemType::ITEM) {
  SceneObject& o = h.Make("Item");
  o.SetTag("Item");
  o.Add<BoxCollider>().isTrigger = true;
  o.Add<AudioSource>().SetClip(ClipLibrary::Get("item_pick"));
  auto& item = o.Add<Items>();
  item.id = id;
  item.type = type;
  return item;
}

float Yaw(const SceneObject& o) { return o.EulerAngles().y; }

// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
template <class F>
int StepUntil(GameHarness& h, F done, int limit = 1000) {
  for (int i = 1; i <= limit; ++i) {
    h.Step();
    if (done()) return i;
  }
  return -1;
}

TEST(Items, TakenItemWaitsFliesRidesWithTheCameraAndGoesIntoTheCollection) {
  GameHarness h(kFrame);
  CameraRig rig(h);
  UIManager* ui = Spawn(*Template::Load("hud").Value(), h.world()).Get<UIManager>();
  ASSERT_TRUE(ui);
  auto& room = h.MakeWith<CollectionRoom>("Room");
  Items& item = MakeItem(h, 4);
  SceneObject& o = item.Owner();
  Ref<SceneObject> alive(o);
  auto* button = h.world().FindByPath("HUD/Menu/Collection")->Get<ui::Image>();
  auto closed = button->GetSprite();

  // Lying: spins at 20 degrees a second, never moves.
  h.Step();
  float yaw0 = Yaw(o);
  h.Step(50);
  EXPECT_NEAR(Yaw(o) - yaw0, 20, 0.01f);
  EXPECT_EQ(o.Position(), Vector3::Zero());

  // Taken: stays put for a second.
  item.StartTake();
  int waited = StepUntil(h, [&] { return item.startTake; });
  EXPECT_NEAR(waited * kFrame, 1.0f, kFrame + 1e-4f);

  // Flies straight at 20 units a second and arrives within 0.05.
  Vector3 before = o.Position();
  h.Step();
  EXPECT_NEAR(Vector3::Distance(o.Position(), before), 20 * kFrame, 1e-4f);
  int flight = 1 + StepUntil(h, [&] { return o.Parent() == rig.camera; });
  EXPECT_EQ(flight, 25) << "10 units at 0.4 a frame";
  EXPECT_EQ(o.Position(), kDisplay);
  EXPECT_FALSE(item.startTake);
  EXPECT_TRUE(o.Get<AudioSource>()->IsPlaying()) << "the pick-up sound";
  EXPECT_EQ(room.newListItems, std::vector<int>{4}) << "handed over on arrival";

  // Rides with the camera.
  rig.camera->Translate({0, 0, 3});
  h.Step();
  EXPECT_EQ(o.Position(), kDisplay + Vector3(0, 0, 3));

  // 1.5 s after arrival: the button lights up and the item shrinks over 1 s while drifting
  // towards the collection point at 5 units a second; 3 s after arrival it is gone.
  h.Step(72);  // 1.46 s after arrival
  EXPECT_EQ(button->GetSprite(), closed);
  EXPECT_EQ(o.LocalScale(), Vector3(1, 1, 1));
  h.Step(3);  // 1.52 s
  EXPECT_NE(button->GetSprite(), closed);
  float gap = Vector3::Distance(o.Position(), rig.collection->Position());
  h.Step();
  EXPECT_NEAR(gap - Vector3::Distance(o.Position(), rig.collection->Position()), 5 * kFrame, 1e-3f);
  h.Step(49);  // 2.52 s
  EXPECT_NEAR(o.LocalScale().x, 0, 1e-6f);
  h.Step(22);  // 2.96 s
  EXPECT_TRUE(alive);
  h.Step(3);  // 3.02 s
  EXPECT_FALSE(alive);
}

TEST(Items, WithoutARoomOrAnIdTheItemIsShownAndRemovedAllTheSame) {
  struct Case {
    const char* what;
    bool room;
    bool hud;
    int id;
  };
  const Case cases[] = {
      {"no collection entry: the room ignores -1", true, true, -1},
      {"a level without a collection room or a display", false, false, 4},
  };
  for (const Case& c : cases) {
    GameHarness h(kFrame);
    CameraRig rig(h);
    if (c.hud) Spawn(*Template::Load("hud").Value(), h.world());
    CollectionRoom* room = c.room ? &h.MakeWith<CollectionRoom>("Room") : nullptr;
    Items& item = MakeItem(h, c.id);
    Ref<SceneObject> alive(item.Owner());
    h.Step();
    item.StartTake();
    h.StepSeconds(1.0f + 0.5f + 3.0f + 0.1f);
    EXPECT_FALSE(alive) << c.what;
    if (room) {
      EXPECT_TRUE(room->newListItems.empty()) << c.what;
    }
  }
}

TEST(Items, WithoutADisplayPointTheItemIsShownWhereItWasTaken) {
  GameHarness h(kFrame);
  Items& item = MakeItem(h, -1);
  item.Owner().SetPosition({2, 0, 3});
  Ref<SceneObject> alive(item.Owner());
  h.Step();
  item.StartTake();
  h.StepSeconds(1.1f);
  EXPECT_FALSE(item.startTake) << "arrived, not waiting for a point that never comes";
  EXPECT_EQ(item.Owner().Position(), Vector3(2, 0, 3));
  h.StepSeconds(3.1f);
  EXPECT_FALSE(alive);
}

// A vehicle (moving side: a character body) with its cutting volume and zone controller.
Character& MakeVehicle(GameHarness& h, Vector3 at) {
  SceneObject& v = h.Make("Vehicle");
  v.SetTag("Player");
  v.SetPosition(at);
  v.Add<CharacterBody>();
  auto& character = v.Add<Character>();
  auto& zone = v.Add<ZoneController>();
  zone.finalyPersent = 0;  // a key is due at once unless the vehicle carries one
  zone.keyPrefab.value = Template::Load("key").Value();
  SceneObject& c = h.Make("Cutter", &v);
  c.SetLocalPosition({0, 0, 1});
  auto& capsule = c.Add<CapsuleCollider>();
  capsule.isTrigger = true;
  capsule.radius = 1.5f;
  c.Add<Cutter>();
  return character;
}

// Puts the vehicle so that its cutting volume (1 ahead) sits on `spot`.
void DriveOnto(Character& vehicle, Vector3 spot) { vehicle.Owner().SetPosition(spot - Vector3(0, 0, 1)); }

TEST(Items, TheTemplatesAreTakenAndOnlyAKeyMarksTheVehicleAtOnceAndIsSaved) {
  GameHarness h(kFrame);
  auto build = [&] {
    FieldSpec fieldSpec;
    fieldSpec.position = {0, 0, 20};
    MakeField(h, fieldSpec);  // no collider: lies untouched under the key
    return &MakeVehicle(h, {0, 0, -30});
  };
  Character* vehicle = build();
  Items* found = Spawn(*Template::Load("collectible_item").Value(), {-20, 0, 0}, Quaternion::Identity()).Get<Items>();
  ASSERT_TRUE(found);
  h.Step();
  std::vector<Items*> keys;
  for (Items* i : h.world().FindAll<Items>())
    if (i != found) keys.push_back(i);
  ASSERT_EQ(keys.size(), 1u) << "the zone dropped its key";
  Items* key = keys[0];
  EXPECT_EQ(key->type, ItemType::KEY);

  DriveOnto(*vehicle, found->Owner().Position());
  h.Step();
  EXPECT_FALSE(found->Get<BoxCollider>()->Enabled()) << "the collectible was taken";
  EXPECT_FALSE(vehicle->findKey) << "a collectible is no key";

  DriveOnto(*vehicle, key->Owner().Position());
  h.Step();
  EXPECT_FALSE(key->Get<BoxCollider>()->Enabled());
  EXPECT_TRUE(vehicle->findKey) << "marked at once, before the key's own pick-up ends";
  EXPECT_FALSE(key->startTake);

  // The vehicle keeps its key across a restart, so the zone drops no second one.
  h.Restart();
  vehicle = build();
  EXPECT_TRUE(vehicle->findKey);
  h.Step(5);
  EXPECT_TRUE(vehicle->Get<ZoneController>()->keyCreated);
  EXPECT_TRUE(h.world().FindAll<Items>().empty());
}

}  // namespace
}  // namespace platform::testing
