/*
 * Drives a whole game from its start-up scene and condenses the result into comparable values.
 * StartGame brings a level up to its first frame; after that ReadProgress copies the live state
 * out of the interface, the player's vehicle, the collection room and the grass fields into a
 * plain Progress that outlives the world. EndStateHash builds on that snapshot and adds
 * preferences, save files and analytics logs, putting names in sorted order so that equal runs
 * feed the hash alike.
 */
#include "e2e/LoopRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "collection/CollectionRoom.h"
#include "gamesupport/StateHash.h"
#include "collection/CollectionRoomItem.h"
#include "grass/Cutter.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawer.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/Items.h"

namespace platform::testing {

int StartGame(GameHarness& h) {
  if (!h.world().System<SceneLoader>()->LoadNow(0)) return -1;
  h.Step();
  // Scene 0 is the start-up scene, so an index above 0 means that a level has opened. RunUntil
  // steps before it checks, so at least one frame passes here.
  if (!RunUntil(h, 5, [] { return SceneList::ActiveIndex() > 0; })) return -1;
  h.Step();  // the level's first frame: the balance arrives, the saved upgrades are applied
  return SceneList::ActiveIndex();
}

namespace {

// A missing model counts as not shown instead of being skipped, so position n in the result still
// stands for model n.
std::vector<bool> Shown(const std::vector<Ref<SceneObject>>& models) {
  std::vector<bool> out;
  for (const auto& m : models) out.push_back(m && m->ActiveSelf());
  return out;
}

}  // namespace

// Only moves the item; the caller has to step the game afterwards for it to be taken. Keys and
// items already being taken are passed over.
int PutACollectibleInThePath(World& world) {
  Cutter* cutter = world.FindFirst<Cutter>();
  if (!cutter) return -1;
  for (Items* i : world.FindAll<Items>()) {
    if (i->type != ItemType::ITEM || i->startTake) continue;
    i->Owner().SetPosition(cutter->Owner().Position());
    return i->id;
  }
  return -1;
}

std::vector<int> NewItems() {
  if (!CollectionRoom::instance) return {};
  return {CollectionRoom::instance->newListItems.begin(), CollectionRoom::instance->newListItems.end()};
}

Progress ReadProgress(World& world) {
  Progress p;
  if (UIManager* ui = UIManager::instance.Get()) {
    p.money = ui->countMoney;
    // The order must match UpgradeLevels, since tests compare these values by position.
    p.upgrades = {ui->currentLvlTrimmer,   ui->currentLvlEngine,    ui->currentLvlCountBlades,
                  ui->currentLvlStrBlades, ui->currentLvlSpeedMove, ui->currentLvlSizeMower};
    // Missing widgets leave a placeholder, so later entries keep their positions.
    for (const auto& t : {ui->countMoneyTxt, ui->coastTrimmer, ui->coastEngine, ui->coastBlades, ui->coastStrBlades,
                          ui->coastSpeedMove, ui->coastSizeMower})
      p.menu.texts.push_back(t ? t->GetText() : "(none)");
    for (const auto& b : {ui->profressTrimmer, ui->profressEngine, ui->profressCountBlades, ui->profressStrBlades,
                          ui->profressSpeedMove, ui->profressSizeMower})
      p.menu.bars.push_back(b ? b->Value() : -1);
  }
  if (SceneObject* player = world.FindWithTag("Player")) {
    if (Character* c = player->Get<Character>()) {
      p.vehicle = {c->levelCharacter, c->findKey,     c->levelIncSpeed, c->levelIncMower,
                   Shown(c->engines), Shown(c->blades), Shown(c->mowers), {}};
      for (const auto& set : c->blades) {
        MeshDrawer* drawer = set ? set->FindInChildren<MeshDrawer>(true) : nullptr;
        // The negative colour marks a set without a drawer and keeps one entry per blade set.
        p.vehicle.bladeColours.push_back(drawer ? drawer->GetMaterial().color : Color(-1, -1, -1, -1));
      }
    }
  }
  if (CollectionRoom* room = CollectionRoom::instance.Get()) {
    for (const auto& ref : room->Pieces()) {
      if (!ref) continue;
      if (ref->activated) p.collection.found.push_back(ref->id);
      if (ref->takedMoney) p.collection.claimed.push_back(ref->id);
    }
    p.collection.newItems.assign(room->newListItems.begin(), room->newListItems.end());
  }
  // An item awaiting destruction can still be found in the world, but it no longer counts as lying
  // in the level.
  for (Items* item : world.FindAll<Items>())
    if (item->type == ItemType::ITEM && !item->Owner().IsBeingDestroyed()) p.collection.inLevel.push_back(item->id);
  std::sort(p.collection.inLevel.begin(), p.collection.inLevel.end());
  // Keyed by bare file name, so snapshots match whatever the data directory; two fields sharing a
  // name would overwrite each other.
  for (GrassDrawer* g : world.FindAll<GrassDrawer>())
    p.fields[std::filesystem::path(g->SavePath()).filename().string()] = g->Lists();
  return p;
}

namespace {

// In one read: the save files of a large level are tens of megabytes.
std::string ReadAll(const std::filesystem::path& file) {
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cuts the buffer to what was really read, so a short read leaves no trailing zero bytes in the
  // hash.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

uint64_t EndStateHash(GameHarness& h) {
  StateHash f;
  for (const char* key : {"Index_Level", "MaxLvlGrass", "FinishAll", "level_count"}) {
    f.Text(key);
    // An unset key reads as -1000, which keeps it distinct from a stored 0.
    f.Int(Pref(key));
  }
  const Progress p = ReadProgress(h.world());
  f.Int(p.money);
  for (int level : p.upgrades) f.Int(level);
  f.Int(p.vehicle.levelCharacter);
  f.Int(p.vehicle.findKey);
  f.Int(p.vehicle.levelIncSpeed);
  f.Int(p.vehicle.levelIncMower);
  f.Ints(p.collection.found);
  f.Ints(p.collection.claimed);
  f.Ints(p.collection.newItems);
  f.Ints(p.collection.inLevel);
  // Files by name, so the directory's listing order does not count.
  std::vector<std::string> saves;
  for (const auto& entry : std::filesystem::directory_iterator(h.dataDir()))
    if (entry.is_regular_file() && entry.path().extension() == ".dat") saves.push_back(entry.path().filename().string());
  std::sort(saves.begin(), saves.end());
  for (const std::string& name : saves) {
    f.Text(name);
    f.Text(ReadAll(h.dataDir() / name));
  }
  std::vector<std::string> logs;
  const auto analytics = h.dataDir() / "analytics";
  // Iterating a directory that does not exist would throw, and a run may have written no
  // analytics.
  if (std::filesystem::exists(analytics))
    for (const auto& entry : std::filesystem::directory_iterator(analytics)) logs.push_back(entry.path().filename().string());
  std::sort(logs.begin(), logs.end());
  for (const std::string& name : logs) {
    f.Text(name);
    std::ifstream in(analytics / name);
    for (std::string line; std::getline(in, line);) {
      // With exceptions off, a malformed line comes back as discarded and is hashed as raw text.
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_discarded()) {
        f.Text(line);
        continue;
      }
      // The wall-clock stamp differs between runs. Parsed objects keep their keys sorted, so
      // {"b":1,"at_ms":5,"a":2} is hashed as {"a":2,"b":1}.
      if (j.is_object()) j.erase("at_ms");
      f.Text(j.dump());
    }
  }
  return f.h;
}

}  // namespace platform::testing
