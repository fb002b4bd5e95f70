// The room as the levels carry it: the room and collectible templates in small level
// files, the heads-up display's button and the room's own controls, the vehicle held
// while the room is open, and an item found in one level that is waiting in the room of
// another level after a restart, its reward paid once.
#include <gtest/gtest.h>

#include <string>

#include "collection/CollectionRoom.h"
#include "gamesupport/GameHarness.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;

std::string Level(const std::string& file) {
  return std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/collection/" + file;
}

SceneObject* At(GameHarness& h, const std::string& path) { return h.world().FindByPath(path); }

void Load(GameHarness& h, const std::string& file) {
  auto loaded = h.world().System<SceneLoader>()->LoadFileNow(Level(file));
  ASSERT_TRUE(loaded) << loaded.Error();
}

void Click(GameHarness& h, const std::string& path) {
  SceneObject* o = At(h, path);
  ASSERT_TRUE(o) << path;
  ASSERT_TRUE(o->Get<ui::Button>()) << path;
  EXPECT_TRUE(o->Get<ui::Button>()->Click()) << path;
}

bool Collected(int id) {
  auto& list = CollectionRoom::instance->newListItems;
  return std::find(list.begin(), list.end(), id) != list.end();
}

TEST(CollectionRoomFlow, ItemFoundInOneLevelWaitsInTheRoomOfTheNextRunAndPaysOnce) {
  GameHarness h(kFrame);
  Load(h, "level_a.json");
  h.StepSeconds(2.1f);  // past the fade-in
  Character* vehicle = h.world().FindFirst<Character>();
  auto* stick = h.world().FindFirst<ui::Joystick>();
  ASSERT_TRUE(vehicle && stick);
  stick->Hold({0, 1});
  for (int i = 0; i < 400 && !Collected(2); ++i) h.Step();
  stick->Release();
  ASSERT_TRUE(Collected(2)) << "the vehicle never picked up the duck";
  EXPECT_TRUE(CollectionRoom::instance->listCollectionAll.at(2)->activated);
  EXPECT_FALSE(CollectionRoom::instance->listCollectionAll.at(1)->activated) << "the gnome lies elsewhere";
  h.StepSeconds(4);  // the duck drifts into the button and is gone
  int balanceBefore = UIManager::instance->countMoney;

  h.Restart();
  Load(h, "level_b.json");
  // Before the first frame: the duck this level also holds is gone, the snail stays.
  EXPECT_FALSE(At(h, "Duck")) << "found in an earlier run: removed at creation";
  EXPECT_TRUE(At(h, "Field/Snail"));
  CollectionRoom& room = *CollectionRoom::instance;
  EXPECT_EQ(room.newListItems, std::vector<int>{2});
  h.StepSeconds(2.1f);
  for (MeshDrawer* d : room.listCollectionAll.at(2)->Owner().FindAllInChildren<MeshDrawer>())
    EXPECT_NE(d->material.color, Color(0, 0, 0, 1)) << d->Owner().Path() << ": found, not a silhouette";
  for (MeshDrawer* d : room.listCollectionAll.at(7)->Owner().FindAllInChildren<MeshDrawer>())
    EXPECT_EQ(d->material.color, Color(0, 0, 0, 1)) << d->Owner().Path();
  ASSERT_EQ(UIManager::instance->countMoney, balanceBefore) << "the balance came back with the save";

  Click(h, "HUD/Menu/Collection");
  EXPECT_EQ(room.currentShowItem, 2) << "opens on the waiting item";
  ASSERT_TRUE(At(h, "CollectionRoom/Canvas/Claim Panel")->ActiveSelf());
  Click(h, "CollectionRoom/Canvas/Claim Panel/Claim");
  EXPECT_EQ(UIManager::instance->countMoney, balanceBefore + 1000);
  EXPECT_FALSE(At(h, "CollectionRoom/Canvas/Claim Panel")->ActiveSelf());
  Click(h, "CollectionRoom/Canvas/Close");

  h.Restart();
  Load(h, "level_b.json");
  h.StepSeconds(2.1f);
  EXPECT_EQ(UIManager::instance->countMoney, balanceBefore + 1000);
  Click(h, "HUD/Menu/Collection");
  EXPECT_EQ(CollectionRoom::instance->currentShowItem, 0) << "nothing new: the first piece";
  EXPECT_FALSE(At(h, "CollectionRoom/Canvas/Claim Panel")->ActiveSelf());
  EXPECT_TRUE(CollectionRoom::instance->listCollectionAll.at(2)->takedMoney);
}

// The room tells what has been found: "found/total", the name of the piece on show once
// found, and a claim pays where the player sees it: coins fly to the room's own balance
// (the HUD is hidden), which counts up as they land. The money is in at the claim.
TEST(CollectionRoomFlow, TheRoomCountsAndNamesFoundPiecesAndAClaimFliesToItsBalance) {
  GameHarness h(kFrame);
  Load(h, "level_a.json");
  h.StepSeconds(2.1f);
  CollectionRoom& room = *CollectionRoom::instance;
  ASSERT_TRUE(room.countText && room.nameText && room.payout);
  // The level's duck lies where the vehicle starts: found with the first steps.
  const int foundAlready = room.FoundCount();
  room.AddNewItem(3);
  room.AddNewItem(5);
  const std::string count = std::to_string(foundAlready + 2) + "/8";
  UIManager& ui = *UIManager::instance;
  const int before = ui.countMoney;

  Click(h, "HUD/Menu/Collection");
  h.Step();
  EXPECT_EQ(room.countText->GetText(), count);
  EXPECT_EQ(room.nameText->GetText(), room.listCollectionAll.at(room.currentShowItem)->itemName);
  EXPECT_FALSE(room.nameText->GetText().empty());
  ClaimPayout& payout = *room.payout;
  EXPECT_EQ(payout.Shown(), before) << "the room shows the balance";

  Click(h, "CollectionRoom/Canvas/Claim Panel/Claim");
  EXPECT_EQ(ui.countMoney, before + 1000) << "paid at the claim";
  EXPECT_TRUE(payout.Playing());
  EXPECT_EQ(payout.Shown(), before) << "the room's balance counts up as the coins land";
  h.StepSeconds(0.3f);
  EXPECT_GT(payout.CoinsInFlight(), 0);
  EXPECT_LT(payout.Shown(), before + 1000);
  h.StepSeconds(1.2f);
  EXPECT_FALSE(payout.Playing());
  EXPECT_EQ(payout.CoinsInFlight(), 0);
  EXPECT_EQ(payout.Shown(), before + 1000);
  EXPECT_EQ(payout.balanceText->GetText(), UIManager::FormatMoney(before + 1000));

  auto scrollTo = [&](int id) {
    for (int i = 0; i < 8 && room.currentShowItem != id; ++i) Click(h, "CollectionRoom/Canvas/Right");
    ASSERT_EQ(room.currentShowItem, id);
  };
  scrollTo(3);
  EXPECT_EQ(room.nameText->GetText(), "Watering Can");
  // On the shelves each found piece is named under it; the one on show by the caption.
  auto shelfLabel = [&](int id) { return room.listCollectionAll.at(id)->label.Get(); };
  ASSERT_TRUE(shelfLabel(3) && shelfLabel(4) && shelfLabel(5));
  EXPECT_FALSE(shelfLabel(3)->Enabled()) << "on show";
  EXPECT_TRUE(shelfLabel(5)->Enabled());
  EXPECT_EQ(shelfLabel(5)->GetText(), "Trophy");
  EXPECT_FALSE(shelfLabel(4)->Enabled()) << "not found";
  EXPECT_EQ(shelfLabel(5)->camera.Get(), room.cameraCollection.Get()) << "seen through the room's camera";
  scrollTo(4);
  EXPECT_EQ(room.nameText->GetText(), CollectionRoom::kUnknownName) << "piece 4 is not found: no name";
  scrollTo(5);
  EXPECT_EQ(room.nameText->GetText(), "Trophy");
  EXPECT_EQ(room.countText->GetText(), count);
}

// Opening holds the vehicle, swaps the cameras and the canvases and puts the button out;
// closing gives all of it back, whichever control does it.
TEST(CollectionRoomFlow, TheVehicleIsHeldWhileTheRoomIsOpen) {
  struct Case {
    const char* name;
    bool roomCloseButton;  // close with the room's own button, else through the manager
  };
  for (const Case& c : {Case{"room's close button", true}, Case{"manager", false}}) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    Load(h, "level_a.json");
    h.StepSeconds(2.1f);
    Character& vehicle = *h.world().FindFirst<Character>();
    UIManager& ui = *UIManager::instance;
    CollectionRoom& room = *CollectionRoom::instance;
    Camera* main = Camera::MainCamera();
    ASSERT_TRUE(main && main->Enabled());
    ASSERT_FALSE(room.cameraCollection->Enabled()) << "the room's camera starts off";
    // The badge as the display carries it: a child of the button.
    auto badge = Template::Load("collection_new_marker");
    ASSERT_TRUE(badge) << badge.Error();
    ui.newCollectionMark = &Spawn(*badge.Value(), At(h, "HUD/Menu/Collection"));
    EXPECT_FALSE(ui.newCollectionMark->ActiveSelf()) << "no badge before an item is found";
    ui.ShowNewCollectionEffect(true);
    EXPECT_TRUE(ui.newCollectionMark->ActiveSelf());

    Click(h, "HUD/Menu/Collection");
    EXPECT_FALSE(ui.newCollectionMark->ActiveSelf()) << "opening the room puts the badge out";
    EXPECT_TRUE(vehicle.lockMove);
    EXPECT_FALSE(ui.canvasMenu->ActiveSelf());
    EXPECT_TRUE(room.canvasMenu->ActiveSelf());
    EXPECT_TRUE(room.cameraCollection->Enabled());
    EXPECT_FALSE(main->Enabled());
    EXPECT_EQ(ui.collectionBtn->Get<ui::Image>()->GetSprite(), ui.closeCollectionSprite);
    // The stick does not move a held vehicle.
    Vector3 at = vehicle.Owner().Position();
    h.world().FindFirst<ui::Joystick>(true)->Hold({0, 1});
    h.StepSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(vehicle.Owner().Position(), at), 1e-3f);
    h.world().FindFirst<ui::Joystick>(true)->Release();

    if (c.roomCloseButton)
      Click(h, "CollectionRoom/Canvas/Close");
    else
      ui.OnShowCollection(false);
    EXPECT_FALSE(vehicle.lockMove);
    EXPECT_TRUE(ui.canvasMenu->ActiveSelf());
    EXPECT_FALSE(room.canvasMenu->ActiveSelf());
    EXPECT_FALSE(room.cameraCollection->Enabled());
    EXPECT_TRUE(main->Enabled());
  }
}

// The room's show point sits where its own camera looks, so the piece on show is in view.
TEST(CollectionRoomFlow, ThePieceOnShowStandsInTheMiddleOfTheRoomsView) {
  GameHarness h(kFrame);
  Load(h, "level_a.json");
  h.StepSeconds(2.1f);
  CollectionRoom& room = *CollectionRoom::instance;
  room.ShowCollection(true);
  room.BtnScroll(false);
  h.StepSeconds(0.6f);
  const int shown = room.currentShowItem;
  Vector3 v = room.cameraCollection->WorldToViewport(room.listCollectionAll.at(shown)->Owner().Position());
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  EXPECT_NEAR(v.y, 0.5f, 1e-3f);
  EXPECT_NEAR(v.z, 3, 1e-3f);
  // Every piece on the shelves is in front of the camera and inside its view.
  for (const auto& piece : room.Pieces()) {
    if (piece->id == shown) continue;
    Vector3 p = room.cameraCollection->WorldToViewport(piece->Owner().Position());
    EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 3) << piece->Owner().Path();
  }
}

}  // namespace
}  // namespace platform::testing
