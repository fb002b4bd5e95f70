#pragma once
// What the whole-game tests share: the frame time of their runs, the flag that makes every
// vehicle drive itself, stepping until something happens, and what a player's progress
// looks like in memory (the balance and the six upgrade lines, the vehicle, the
// collection and every field's point lists), so it can be compared across a restart.
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gamesupport/GameHarness.h"
#include "grass/GrassDrawer.h"
#include "grass/GrassPointSet.h"
#include "platform/core/Color.h"
#include "platform/core/Application.h"
#include "platform/storage/Preferences.h"
#include "vehicle/Autopilot.h"

namespace platform::testing {

// The frame time of a 30 fps phone: the coarsest the game is played at, and the fastest run.
inline constexpr float kLoopFrame = 1.0f / 30.0f;

inline int Pref(const char* key) { return Preferences::GetInt(key, -1000); }

// Every vehicle of the run drives itself, as with --autopilot on the command line. Made
// after the harness: the flag belongs to the harness's Runtime.
struct AutopilotFlag {
  AutopilotFlag() { Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlag() { Application::SetGameFlags({}); }
};

// Steps until `done` holds or `seconds` of game time have gone by; true when it held.
template <class Done>
bool RunUntil(GameHarness& h, float seconds, Done done) {
  const int frames = static_cast<int>(seconds / h.frameTime());
  for (int f = 0; f < frames; ++f) {
    h.Step();
    if (done()) return true;
  }
  return false;
}

// Loads the start-up scene as a fresh start of the game does and steps until the level it
// opens has run its first frame (and no more); the level's build index, or -1 when none opened in 5 s.
int StartGame(GameHarness& h);

// The autopilot does not go out of its way for collectibles: this lays the level's first
// one still lying in the grass under the cutting volume, as if the route had passed it.
// Its id, or -1 when the level has none left.
int PutACollectibleInThePath(World& world);

// The collection room's list of new items (empty without a room).
std::vector<int> NewItems();

// The upgrade lines in menu order: mower, engine, blade count, blade strength, speed, size.
using UpgradeLevels = std::array<int, 6>;

// The vehicle as its upgrades leave it: its level, the two levels it keeps itself, and
// which model of each upgrade line shows.
struct VehicleState {
  int levelCharacter = 0;
  bool findKey = false;
  int levelIncSpeed = 0;
  int levelIncMower = 0;
  std::vector<bool> engines, blades, mowers;
  std::vector<Color> bladeColours;  // each blade set's paint
  bool operator==(const VehicleState&) const = default;
};

// How test failures show a vehicle.
inline void PrintTo(const VehicleState& v, std::ostream* os) {
  auto models = [os](const char* name, const std::vector<bool>& shown) {
    *os << " " << name << " ";
    for (bool b : shown) *os << (b ? '1' : '0');
  };
  *os << "level " << v.levelCharacter << (v.findKey ? ", key" : ", no key") << ", speed " << v.levelIncSpeed
      << ", size " << v.levelIncMower << ";";
  models("engines", v.engines);
  models("blades", v.blades);
  models("mowers", v.mowers);
  *os << "; blade paint";
  for (const Color& c : v.bladeColours) *os << " (" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The room's view of the collection: found and claimed piece ids in gathering order, the
// new-item list as held, and the ids of the collectibles still lying in the level.
struct CollectionState {
  std::vector<int> found, claimed, newItems, inLevel;
  bool operator==(const CollectionState&) const = default;
};

// What the interface shows of the balance and the upgrade menu: the money text, then each
// line's price text, and each line's bar.
struct MenuShown {
  std::vector<std::string> texts;
  std::vector<float> bars;
  bool operator==(const MenuShown&) const = default;
};

struct Progress {
  int money = 0;
  UpgradeLevels upgrades{};
  MenuShown menu;
  VehicleState vehicle;
  CollectionState collection;
  std::map<std::string, GrassPointSet::Lists> fields;  // by save file name (no directory)
};

// A hash of what a run leaves behind that does not depend on when, where or in which
// process it ran: the four preference keys, the live balance, upgrade lines, vehicle and
// collection, the name and bytes of every save file in the data directory, and every
// analytics call without its wall-clock stamp.
uint64_t EndStateHash(GameHarness& h);

// The live game's progress; the balance as shown, so after the level's first frame only.
Progress ReadProgress(World& world);

}  // namespace platform::testing
