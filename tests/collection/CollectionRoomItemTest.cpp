// The pieces of the room template: a black silhouette for every part of a piece not found
// yet, the piece's own colours (not one flat colour) once found, however it was found.
#include "collection/CollectionRoomItem.h"

#include <gtest/gtest.h>

#include "collection/CollectionRoom.h"
#include "gamesupport/GameHarness.h"
#include "platform/render/MeshDrawer.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"

namespace platform::testing {
namespace {

const Color kBlack(0, 0, 0, 1);

std::vector<Color> Colors(const SceneObject& o) {
  std::vector<Color> out;
  for (MeshDrawer* d : o.FindAllInChildren<MeshDrawer>(true)) out.push_back(d->material.color);
  return out;
}

// The colours of a collectible's model as it lies in the grass.
std::vector<Color> OwnColors(const std::string& collectible) {
  auto t = Template::Load(collectible);
  EXPECT_TRUE(t) << t.Error();
  SceneObject& o = Spawn(*t.Value(), Vector3{50, 0, 50}, Quaternion::Identity());
  std::vector<Color> colors = Colors(o);
  Destroy(o);
  return colors;
}

CollectionRoom& SpawnRoom() {
  auto t = Template::Load("collection_room");
  EXPECT_TRUE(t) << t.Error();
  return *Spawn(*t.Value(), Vector3{0, -400, 0}, Quaternion::Identity()).Get<CollectionRoom>();
}

TEST(CollectionRoomItem, SilhouetteUntilFoundThenItsOwnColours) {
  enum class Found { Never, BeforeFirstFrame, AfterFirstFrame, InAnEarlierRun };
  struct Case {
    const char* name;
    Found found;
  };
  const Case cases[] = {{"never", Found::Never},
                        {"before the first frame", Found::BeforeFirstFrame},
                        {"after the first frame", Found::AfterFirstFrame},
                        {"in an earlier run", Found::InAnEarlierRun}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    std::vector<Color> duck = OwnColors("collectible_duck");
    ASSERT_GT(duck.size(), 2u);
    if (c.found == Found::InAnEarlierRun) {
      SpawnRoom().AddNewItem(2);
      h.Restart();
    }
    CollectionRoom& room = SpawnRoom();
    ASSERT_EQ(room.listCollectionAll.size(), 8u) << "one piece per collectible, ids 0..7";
    SceneObject& piece = room.listCollectionAll.at(2)->Owner();
    if (c.found == Found::BeforeFirstFrame) room.AddNewItem(2);
    h.Step();
    if (c.found == Found::AfterFirstFrame) {
      EXPECT_EQ(Colors(piece), std::vector<Color>(duck.size(), kBlack));
      room.AddNewItem(2);
    }
    if (c.found == Found::Never)
      EXPECT_EQ(Colors(piece), std::vector<Color>(duck.size(), kBlack));
    else
      EXPECT_EQ(Colors(piece), duck);
    // The other pieces are not touched.
    for (MeshDrawer* d : room.listCollectionAll.at(5)->Owner().FindAllInChildren<MeshDrawer>(true))
      EXPECT_EQ(d->material.color, kBlack);
  }
}

// Every collectible template carries the id of the piece that shows its model.
TEST(CollectionRoomItem, EachCollectibleTemplateMatchesItsPiece) {
  GameHarness h;
  CollectionRoom& room = SpawnRoom();
  h.Step();
  const char* names[] = {"mushroom", "gnome", "duck", "wateringcan", "flowerpot", "trophy", "birdhouse", "snail"};
  for (int id = 0; id < 8; ++id) {
    SCOPED_TRACE(names[id]);
    auto t = Template::Load(std::string("collectible_") + names[id]);
    ASSERT_TRUE(t) << t.Error();
    SceneObject& o = Spawn(*t.Value(), Vector3{50, 0, 50}, Quaternion::Identity());
    ASSERT_TRUE(o.Get<Items>());
    EXPECT_EQ(o.Get<Items>()->id, id);
    EXPECT_EQ(o.Get<Items>()->type, ItemType::ITEM);
    room.AddNewItem(id);
    EXPECT_EQ(Colors(room.listCollectionAll.at(id)->Owner()), Colors(o)) << "same model";
    Destroy(o);
  }
}

}  // namespace
}  // namespace platform::testing
