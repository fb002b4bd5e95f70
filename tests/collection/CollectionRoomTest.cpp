#include "collection/CollectionRoom.h"

#include <gtest/gtest.h>

#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "save/SaveDataCollection.h"
#include "save/SaveFile.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

// A room with pieces 0..count-1 as the scene would lay it out, plus world collectibles
// with the given ids, a claim panel and a menu canvas.
struct Room {
  Room(GameHarness& h, int count, std::vector<int> worldItems = {}) {
    ui = &h.MakeWith<UIManager>("UI");
    for (int id : worldItems) {
      SceneObject& o = h.Make("item" + std::to_string(id));
      o.SetTag("Item");
      o.Add<Items>().id = id;
      items.emplace_back(o);
    }
    panel = &h.Make("Panel");
    canvas = &h.Make("Canvas");
    canvas->SetActive(false);
    SceneObject& r = h.world().CreateUnbornObject("Room");
    room = &r.Add<CollectionRoom>();
    SceneObject& cam = h.world().CreateUnbornObject("RoomCamera", &r);
    cam.SetPosition({100, 2, 0});
    room->cameraCollection = &cam.Add<Camera>();
    room->cameraCollection->SetEnabled(false);
    room->posShowItem = &h.world().CreateUnbornObject("Show", &r);
    room->activatePanel = panel;
    room->canvasMenu = canvas;
    for (int i = 0; i < count; ++i) {
      SceneObject& p = h.world().CreateUnbornObject("Piece" + std::to_string(i), &r);
      p.SetPosition({100.0f + static_cast<float>(i), 0, 10});
      p.Add<MeshHolder>().primitive = "box";
      p.Add<MeshDrawer>();
      auto& piece = p.Add<CollectionRoomItem>();
      piece.id = i;
      piece.scaleOffset = 2;
    }
    h.world().Awaken(r);
    h.Step();
  }
  CollectionRoomItem& Piece(int id) { return *room->listCollectionAll.at(id); }
  Color PieceColor(int id) { return Piece(id).Get<MeshDrawer>()->material.color; }

  UIManager* ui;
  CollectionRoom* room;
  SceneObject* panel;
  SceneObject* canvas;
  std::vector<Ref<SceneObject>> items;
};

TEST(CollectionRoom, AFoundItemIsShownClaimedOnceAndPaid) {
  GameHarness h;
  Room r(h, 5);
  EXPECT_EQ(r.PieceColor(3), Color(0, 0, 0, 1)) << "not found yet: a silhouette";
  r.room->AddNewItem(3);
  r.room->AddNewItem(-1);  // keys carry -1 and are ignored
  EXPECT_EQ(r.room->newListItems, std::vector<int>{3});
  EXPECT_EQ(r.PieceColor(3), Color::White());

  r.room->ShowCollection(true);
  EXPECT_EQ(r.room->currentShowItem, 3);
  EXPECT_TRUE(r.panel->ActiveSelf());
  EXPECT_TRUE(r.canvas->ActiveSelf());
  EXPECT_TRUE(r.room->cameraCollection->Enabled());
  h.StepSeconds(0.6f);
  EXPECT_NEAR(Vector3::Distance(r.Piece(3).Owner().Position(), r.room->posShowItem->Position()), 0, 1e-3);

  r.room->ActivateItem();
  h.Step();
  EXPECT_EQ(r.ui->countMoney, 1000);
  EXPECT_TRUE(r.Piece(3).takedMoney);
  EXPECT_TRUE(r.room->newListItems.empty());
  EXPECT_FALSE(r.panel->ActiveSelf());

  r.room->ShowCollection(false);
  EXPECT_FALSE(r.canvas->ActiveSelf());
  r.room->ShowCollection(true);
  EXPECT_EQ(r.room->currentShowItem, 3);
  EXPECT_FALSE(r.panel->ActiveSelf()) << "claimed: no panel again";
}

TEST(CollectionRoom, ScrollingWrapsToTheFirstPieceBothWays) {
  GameHarness h;
  Room r(h, 5);
  r.room->ShowCollection(true);
  EXPECT_EQ(r.room->currentShowItem, 0);
  EXPECT_FALSE(r.panel->ActiveSelf());
  for (int i = 0; i < 4; ++i) r.room->BtnScroll(false);
  EXPECT_EQ(r.room->currentShowItem, 4);
  r.room->BtnScroll(false);
  EXPECT_EQ(r.room->currentShowItem, 0);
  r.room->BtnScroll(true);
  EXPECT_EQ(r.room->currentShowItem, 0) << "left from 0 stays at 0";
}

TEST(CollectionRoom, SavesInGatheringOrderAndRestoresAcrossARestart) {
  GameHarness h;
  {
    Room r(h, 5);
    r.room->AddNewItem(4);
    r.room->AddNewItem(1);
    r.room->currentShowItem = 1;
    r.room->ActivateItem();
    h.world().SendPause(true);
  }
  SaveDataCollection saved;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", saved), SaveFileStatus::Loaded);
  EXPECT_EQ(saved.addedListItems, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(saved.takedMoneyListItems, (std::vector<int32_t>{1}));
  EXPECT_EQ(saved.newListItems, (std::vector<int32_t>{4}));

  h.Restart();
  Room r(h, 5, {1, 2});
  EXPECT_TRUE(h.log().Contains("Game collection data loaded!"));
  EXPECT_TRUE(r.Piece(4).activated);
  EXPECT_TRUE(r.Piece(1).takedMoney);
  EXPECT_EQ(r.PieceColor(4), Color::White()) << "loaded before the pieces' first frame";
  EXPECT_FALSE(r.items[0]) << "item 1 was found before: removed from the world";
  EXPECT_TRUE(r.items[1]);
  r.room->ShowCollection(true);
  EXPECT_EQ(r.room->currentShowItem, 4) << "opens on the first new item";
}

TEST(CollectionRoom, IdsThisRoomDoesNotHaveAreIgnoredAndDroppedAtTheNextSave) {
  GameHarness h;
  SaveDataCollection old;
  old.addedListItems = {2, 9};
  old.takedMoneyListItems = {9};
  old.newListItems = {9, 2};
  ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataCollection.dat", old));
  {
    Room r(h, 3);
    EXPECT_TRUE(r.Piece(2).activated);
    r.room->ShowCollection(true);  // opens on 9, which has no piece: nothing to show
    EXPECT_EQ(r.room->currentShowItem, 9);
    EXPECT_FALSE(r.panel->ActiveSelf());
  }
  h.Restart();
  SaveDataCollection now;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", now), SaveFileStatus::Loaded);
  EXPECT_EQ(now.addedListItems, (std::vector<int32_t>{2}));
  EXPECT_TRUE(now.takedMoneyListItems.empty());
  EXPECT_EQ(now.newListItems, (std::vector<int32_t>{9, 2})) << "written back as the room holds it";
}

}  // namespace
}  // namespace platform::testing
