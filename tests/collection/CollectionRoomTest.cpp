/*
 * Drives a CollectionRoom through a small scene built by hand and checks finding, claiming,
 * scrolling, saving and loading. The Room fixture wires up the world and steps one frame; the
 * tests then call the room's own methods and read the pieces, the balance and the saved lists.
 * State passes from one run to the next only through the harness's data directory, so a test
 * builds a Room, calls Restart and builds another. A Room must not be used after Restart, because
 * it points into the world of the run that has just ended.
 */
#include "collection/CollectionRoom.h"

#include <gtest/gtest.h>

#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "save/SaveDataCollection.h"
#include "save/SaveFile.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

// A room with pieces 0..count-1 as the scene would lay it out, plus world collectibles
// with the given ids, a claim panel and a menu canvas.
std::vector<int> Ids(int count) {
  // Ids(3) gives {0, 1, 2}; a count of 0 gives no ids and so a room without pieces.
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(i);
  return ids;
}

// Holds plain pointers to objects it does not own, so the tests keep the first run's Room in an
// inner scope that ends before the next run's Room is made.
struct Room {
  Room(GameHarness& h, int count, std::vector<int> worldItems = {}) : Room(h, Ids(count), std::move(worldItems)) {}
  // Pieces with these ids, in this hierarchy order.
  Room(GameHarness& h, const std::vector<int>& pieceIds, std::vector<int> worldItems) {
    ui = &h.MakeWith<UIManager>("UI");
    // The collectibles must exist before the room wakes, because it gathers them, and removes
    // those already found, at its creation. The entries of items keep the order of worldItems:
    // index 0 is the first id given, not id 0.
    for (int id : worldItems) {
      SceneObject& o = h.Make("item" + std::to_string(id));
      o.SetTag("Item");
      o.Add<Items>().id = id;
      items.emplace_back(o);
    }
    panel = &h.Make("Panel");
    canvas = &h.Make("Canvas");
    // The canvas here and the camera below start switched off, so finding them on later shows that
    // ShowCollection did it.
    canvas->SetActive(false);
    // The room and its children stay unborn until Awaken below, so that its references and all its
    // pieces are in place before any of their start-up code runs.
    SceneObject& r = h.world().CreateUnbornObject("Room");
    room = &r.Add<CollectionRoom>();
    SceneObject& cam = h.world().CreateUnbornObject("RoomCamera", &r);
    cam.SetPosition({100, 2, 0});
    room->cameraCollection = &cam.Add<Camera>();
    room->cameraCollection->SetEnabled(false);
    room->posShowItem = &h.world().CreateUnbornObject("Show", &r);
    room->activatePanel = panel;
    room->canvasMenu = canvas;
    // The order of pieceIds becomes the hierarchy order, which decides the order of the saved
    // added and paid lists.
    for (int i : pieceIds) {
      SceneObject& p = h.world().CreateUnbornObject("Piece" + std::to_string(i), &r);
      // Each id gets a place of its own, x = 100 + id, so piece 3 stands at x = 103 and a position
      // check can tell the pieces apart.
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
  // Looks a piece up by id, not by its place in the hierarchy; ask only for ids the room was built
  // with.
  CollectionRoomItem& Piece(int id) { return *room->listCollectionAll.at(id); }
  Color PieceColor(int id) { return Piece(id).Get<MeshDrawer>()->material.color; }

  UIManager* ui;
  CollectionRoom* room;
  SceneObject* panel;
  SceneObject* canvas;
  // A Ref turns false once its object is destroyed, which is how the tests see that a collectible
  // was removed.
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
  // The piece needs time to reach the show spot; after 0.6 s it must have arrived.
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
  // Four steps right go 1, 2, 3, 4; the fifth leaves the last piece and lands on 0.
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
    // ActivateItem claims the piece on show, so piece 1 is selected directly instead of opening
    // the room, which would start from the new items.
    r.room->currentShowItem = 1;
    r.room->ActivateItem();
    h.world().SendPause(true);
  }
  // Read while the first run is still open, so closing the game cannot be what wrote the file.
  SaveDataCollection saved;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", saved), SaveFileStatus::Loaded);
  EXPECT_EQ(saved.addedListItems, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(saved.takedMoneyListItems, (std::vector<int32_t>{1}));
  // Item 1 has been claimed, so only 4 still waits for its reward.
  EXPECT_EQ(saved.newListItems, (std::vector<int32_t>{4}));

  h.Restart();
  // items[0] is the collectible with id 1, found in the first run, and items[1] is id 2, which was
  // not.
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
  // The file has to be on disk before the room is created, since that is when it loads its lists.
  // Id 9 has no piece in a room of three.
  ASSERT_TRUE(SaveFile::Save(h.dataDir() / "dataCollection.dat", old));
  {
    Room r(h, 3);
    EXPECT_TRUE(r.Piece(2).activated);
    r.room->ShowCollection(true);  // opens on 9, which has no piece: nothing to show
    EXPECT_EQ(r.room->currentShowItem, 9);
    EXPECT_FALSE(r.panel->ActiveSelf());
  }
  // Closing the run writes the lists again. The found and paid states sit on the pieces, so 9
  // drops out of those two lists, while the waiting list is kept as plain ids and still holds it.
  h.Restart();
  SaveDataCollection now;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", now), SaveFileStatus::Loaded);
  EXPECT_EQ(now.addedListItems, (std::vector<int32_t>{2}));
  EXPECT_TRUE(now.takedMoneyListItems.empty());
  EXPECT_EQ(now.newListItems, (std::vector<int32_t>{9, 2})) << "written back as the room holds it";
}


// However the claim is reached again, the 1000 is paid once per item, in one run and
// across a restart.
TEST(CollectionRoom, ARewardIsPaidOnce) {
  struct Case {
    const char* name;
    int timesFound;           // AddNewItem(3) calls before the first claim
    bool restartBeforeSecond; // the second claim comes in the next run
    bool foundAgainAfter;     // AddNewItem(3) once more before the second claim
  };
  const Case cases[] = {
      {"claimed twice in a row", 1, false, false},
      {"found twice, claimed after each opening", 2, false, false},
      {"found again after the claim", 1, false, true},
      {"claimed again after a restart", 1, true, false},
      {"found again after a restart", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with its own harness, so the expected balance is 1000 in every one of them.
    GameHarness h;
    {
      Room r(h, 5);
      for (int i = 0; i < c.timesFound; ++i) r.room->AddNewItem(3);
      r.room->ShowCollection(true);
      ASSERT_TRUE(r.panel->ActiveSelf());
      r.room->ActivateItem();
      h.Step();
      EXPECT_EQ(r.ui->countMoney, 1000);
      EXPECT_TRUE(r.room->newListItems.empty()) << "no entry of a paid item stays";
      if (!c.restartBeforeSecond) {
        if (c.foundAgainAfter) r.room->AddNewItem(3);
        r.room->ShowCollection(false);
        r.room->ShowCollection(true);
        EXPECT_EQ(r.room->currentShowItem, 3);
        r.room->ActivateItem();
        h.Step();
        EXPECT_EQ(r.ui->countMoney, 1000);
        continue;
      }
    }
    h.Restart();
    Room r(h, 5);
    h.Step();  // the saved balance is added on the manager's first frame
    EXPECT_EQ(r.ui->countMoney, 1000);
    EXPECT_TRUE(r.Piece(3).takedMoney);
    if (c.foundAgainAfter) r.room->AddNewItem(3);
    // Selected by hand so that the claim is aimed at piece 3 wherever a new run would open.
    r.room->currentShowItem = 3;
    r.room->ShowCollection(true);
    r.room->ActivateItem();
    h.Step();
    EXPECT_EQ(r.ui->countMoney, 1000) << "paid in the earlier run";
  }
}

TEST(CollectionRoom, ScrollingStepsOneByOneAndWrapsToZero) {
  struct Case {
    int pieces;
    int from;
    bool left;
    int expected;
  };
  // A step that ends outside 0..pieces-1 gives 0. With 5 pieces, 4 right makes 5 and 0 left makes
  // -1, so both give 0; with 3 pieces, 9 left makes 8 and -5 right makes -4, and both give 0 as
  // well.
  const Case cases[] = {
      {5, 2, true, 1}, {5, 2, false, 3}, {5, 4, false, 0}, {5, 0, true, 0}, {5, 1, true, 0},
      {1, 0, false, 0}, {1, 0, true, 0},
      {3, 9, true, 0},   // an id the room has no piece for (a saved list of another room)
      {3, -5, false, 0},
      {0, 2, false, 2},  // no pieces: nothing happens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pieces << " pieces, from " << c.from << (c.left ? " left" : " right"));
    GameHarness h;
    Room r(h, c.pieces);
    r.room->currentShowItem = c.from;
    r.room->BtnScroll(c.left);
    EXPECT_EQ(r.room->currentShowItem, c.expected);
    // Without pieces there is nothing to look up or to be on show.
    if (c.pieces == 0) continue;
    h.StepSeconds(0.6f);
    EXPECT_NEAR(Vector3::Distance(r.Piece(c.expected).Owner().Position(), r.room->posShowItem->Position()), 0, 1e-3)
        << "the new piece is on show";
    // Only a real piece that was left can be back in its place: ids such as 9 or -5 have no piece,
    // and where the step stays on the same id that piece is on show.
    if (c.from != c.expected && c.from >= 0 && c.from < c.pieces) {
      EXPECT_EQ(r.Piece(c.from).Owner().Position(), r.Piece(c.from).startPos) << "the old one went back";
    }
  }
}

// The saved lists follow the pieces' order in the room, not the ids or the finding order.
TEST(CollectionRoom, SavedListsFollowTheGatheringOrder) {
  struct Case {
    std::vector<int> pieces;   // hierarchy order
    std::vector<int> found;    // finding order
    std::vector<int> claimed;
    std::vector<int32_t> added, taken, waiting;
  };
  // The waiting list is the exception: it keeps the finding order. In the third case the room is
  // laid out 3, 1, 4, 0, 2 and 2, 3, 1 are found, so added is 3, 1, 2; claiming 2 and then 3 gives
  // taken 3, 2 and leaves 1 waiting.
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, {4, 1}, {1}, {1, 4}, {1}, {4}},
      {{3, 1, 4, 0, 2}, {4, 0, 3}, {}, {3, 4, 0}, {}, {4, 0, 3}},
      {{3, 1, 4, 0, 2}, {2, 3, 1}, {2, 3}, {3, 1, 2}, {3, 2}, {1}},
      {{2, 0, 1}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    GameHarness h;
    {
      Room r(h, c.pieces, {});
      for (int id : c.found) r.room->AddNewItem(id);
      for (int id : c.claimed) {
        r.room->currentShowItem = id;
        r.room->ActivateItem();
      }
    }
    // No pause is sent here, so the file is read only after the restart has closed the run and
    // saved it.
    h.Restart();
    SaveDataCollection saved;
    ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataCollection.dat", saved), SaveFileStatus::Loaded);
    EXPECT_EQ(saved.addedListItems, c.added);
    EXPECT_EQ(saved.takedMoneyListItems, c.taken);
    EXPECT_EQ(saved.newListItems, c.waiting);
  }
}

// At creation the room removes the world collectibles of found pieces, and only those.
TEST(CollectionRoom, FoundCollectiblesAreRemovedAtCreation) {
  struct Case {
    const char* name;
    std::vector<int> foundBefore;
    std::vector<int> world;
    // One flag for each entry of world, matched by index.
    std::vector<bool> stays;
  };
  const Case cases[] = {
      {"nothing found", {}, {0, 1, 2}, {true, true, true}},
      {"some found", {1, 2}, {0, 1, 2}, {true, false, false}},
      {"two copies of a found item", {1}, {1, 1}, {false, false}},
      {"keys and ids without a piece", {1}, {-1, 7}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    {
      Room r(h, 3);
      for (int id : c.foundBefore) r.room->AddNewItem(id);
    }
    h.Restart();
    Room r(h, 3, c.world);
    for (size_t i = 0; i < c.world.size(); ++i) EXPECT_EQ(static_cast<bool>(r.items[i]), c.stays[i]) << "item " << i;
    // The count includes the collectibles just removed: with {1, 1} both are gone, yet the list
    // still has two entries.
    EXPECT_EQ(r.room->itemsInScene.size(), c.world.size()) << "every collectible is gathered";
  }
}

// An inactive collectible is not among the scene's collectibles: it is left as it is.
TEST(CollectionRoom, InactiveCollectiblesAreLeftAlone) {
  GameHarness h;
  {
    Room r(h, 3);
    r.room->AddNewItem(2);
  }
  h.Restart();
  // Made and switched off before the room exists, because the gathering happens at the room's
  // creation. Its id was found in the first run, so an active collectible with that id would be
  // removed.
  SceneObject& hidden = h.Make("hidden");
  hidden.Add<Items>().id = 2;
  hidden.SetActive(false);
  Ref<SceneObject> ref(hidden);
  Room r(h, 3);
  EXPECT_TRUE(ref);
  // The hidden object is not gathered at all, rather than gathered and then spared.
  EXPECT_TRUE(r.room->itemsInScene.empty());
}

}  // namespace
}  // namespace platform::testing
