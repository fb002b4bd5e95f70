// The levels of the build, as a set: a field's save file is named only from its parent's
// and its own names (and the play-through), not from its scene, so two levels that reuse a
// zone and field name share one file. The later level then overwrites the earlier one's
// cut state, and where the two patches hold the same number of points it loads the
// other level's points as its own grass. Likewise each collectible lies in one level
// only, and every piece of the collection room has its collectible somewhere in the build,
// or the collection could never be completed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "collection/CollectionRoom.h"
#include "gamesupport/GameHarness.h"
#include "grass/GrassDrawer.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

TEST(BuildLevels, EachFieldHasASaveFileOfItsOwnAndEachCollectibleLiesInOneLevel) {
  GameHarness h;
  ASSERT_GE(SceneList::Count(), 2);
  std::map<std::string, std::string> owner;  // file name -> "level N: parent/field"
  std::map<int, int> lyingIn;                // collectible id -> level
  std::set<int> pieces;                      // the first level's room
  for (int index = 1; index < SceneList::Count(); ++index) {
    ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(index)) << "level " << index;
    int fields = 0;
    for (GrassDrawer* g : h.world().FindAll<GrassDrawer>(true)) {
      ++fields;
      const SceneObject& o = g->Owner();
      const std::string where = "level " + std::to_string(index) + ": " + o.Path();
      EXPECT_TRUE(o.Parent()) << where << " has no parent to name its file";
      const std::string file = std::filesystem::path(g->SavePath()).filename().string();
      auto [it, fresh] = owner.emplace(file, where);
      EXPECT_TRUE(fresh) << where << " and " << it->second << " share the save file " << file;
    }
    EXPECT_GT(fields, 0) << "level " << index << " has grass to mow";

    for (Items* item : h.world().FindAll<Items>(true)) {
      if (item->type != ItemType::ITEM) continue;
      auto [it, fresh] = lyingIn.emplace(item->id, index);
      EXPECT_TRUE(fresh) << "collectible " << item->id << " lies in level " << it->second << " and level " << index;
    }
    ASSERT_TRUE(CollectionRoom::instance) << "level " << index << " has a collection room";
    std::set<int> room;
    for (const auto& piece : CollectionRoom::instance->Pieces()) room.insert(piece->id);
    if (index == 1) pieces = room;
    EXPECT_EQ(room, pieces) << "level " << index << "'s room shows the same pieces as the first level's";
  }
  std::set<int> lying;
  for (const auto& [id, level] : lyingIn) lying.insert(id);
  EXPECT_EQ(lying, pieces) << "one collectible in the build for each piece of the room";
}

}  // namespace
}  // namespace platform::testing
