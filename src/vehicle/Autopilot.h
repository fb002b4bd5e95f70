#pragma once
// Drives the vehicle by itself when the run asks for it (kFlag), through the on-screen
// joystick and the menu's own calls, as a player would: it mows toward uncut grass it can
// cut well, takes a full bag to the nearest container, drives to the nearest upgrade
// station once it can pay for the cheapest upgrade, buys what it can afford there, closes
// the menu and drives out to mow on. On the way it cuts vegetables it passes for their
// boosts. Once the level's key has dropped it fetches it, breaks the walls still standing,
// drives through the gate and into the exit; the next level's vehicle carries on. Each
// step and each event of the level (key, gate, wall, boost, car mode, exit, load) is one
// line in the log, so a headless run can be followed. The demo, the smoke tests and the
// benchmarks play through it. Idle otherwise.
//
// It steers round what stands between the vehicle and its goal (a container on the lane,
// a station's post, a fence) by feeling ahead with rays, and a watchdog gives a goal up
// for a while when the vehicle has made no progress toward it for `stuckSeconds`: the
// line says where the vehicle stands and what it was doing, and another goal is chosen.
//
// Its state is one Goal at a time (what it is doing, where, which object, for how long),
// the places it has given up, the watchdog's view and what the event lines have said;
// the level's objects it knows are LevelObjects lists, one rule for all. The upgrade menu
// is read through UIManager's line accessors and the line table (ui/UpgradeLines.h), the
// containers' reach from their trigger boxes, the delays of sales and parking from the
// constants of Conteiner and LevelUpper.
//
// Definitions: Autopilot.cpp (the mowing loop: fields, bag, containers, station, menu),
// AutopilotLevel.cpp (the way out of the level and the event lines).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Joystick.h"

class Booster;
class Conteiner;
class Gates;
class GrassDrawer;
class Items;
class LevelUpper;
class UIManager;
class WallScript;

// The level's objects of one kind, as the autopilot knows them. One rule for every kind:
// the list is taken once, at its first use in the level, inactive objects included, in
// hierarchy order (a level's objects are laid out in its scene; none of these kinds is
// spawned while it runs). Picking a goal takes only objects that are Alive (active in the
// hierarchy and not being destroyed, Autopilot::Alive); readings (point counts, the event
// lines) take every object still there, since an event may hide its object as it happens.
template <class T>
class LevelObjects {
 public:
  using Finder = std::vector<T*> (*)(const platform::World&);
  LevelObjects() = default;
  explicit LevelObjects(Finder find) : find_(find) {}

  const std::vector<platform::Ref<T>>& In(const platform::World& world) {
    if (!taken_) {
      taken_ = true;
      for (T* t : find_ ? find_(world) : world.FindAll<T>(true)) list_.emplace_back(*t);
    }
    return list_;
  }
  // What was taken so far: empty before the first use.
  const std::vector<platform::Ref<T>>& Taken() const { return list_; }
  bool IsTaken() const { return taken_; }

 private:
  Finder find_ = nullptr;  // none: every object of type T
  std::vector<platform::Ref<T>> list_;
  bool taken_ = false;
};

class Autopilot : public platform::Behaviour {
 public:
  // The game's command-line flag that engages every autopilot of the run.
  static constexpr const char* kFlag = "--autopilot";
  // How long a headless autopilot run lasts unless the command line says otherwise: long
  // enough for a few sales and the first upgrades of the first level.
  static constexpr float kHeadlessSeconds = 120;

  // What the autopilot is doing.
  enum class Task { Mow, Sell, Upgrade, Shop, Vegetable, Key, Wall, Gate, Exit };

  platform::Ref<platform::ui::Joystick> joystick;
  float arriveDistance = 0.8f;
  float retargetSeconds = 4;
  int samples = 12;  // random uncut points looked at per choice; the nearest wins
  // The bag has no cap; this many carried pieces is the autopilot's own "full": seven
  // layers of six, a stack that stays below the driver's head, as a player would sell.
  int sellAtPieces = 42;
  // Seconds between presses in the upgrade menu, so each purchase shows.
  float buyPause = 0.6f;
  // A vegetable this near (metres) is cut on the way, for its boost.
  float vegetableReach = 9;
  // From this boost meter reading on (of 40) sales wait for car mode, as long as the bag
  // holds fewer than holdSaleUpToPieces (a stack still well in view). A station is
  // visited whenever the balance pays for an upgrade, unless car mode is running (the
  // station ignores the vehicle then).
  float holdSaleAtBoost = 3;
  int holdSaleUpToPieces = 60;
  // Game seconds without progress (the goal no nearer, no money, cut or bag change, no key
  // taken) after which the goal is given up; and how long it then stays given up.
  float stuckSeconds = 20;
  float giveUpSeconds = 60;

  // What the autopilot is after: one goal at a time, begun afresh with each task.
  struct Goal {
    // How far the way to the place has gone.
    enum class Stage {
      Approach,  // on the way (to a gate: to the point in front of it)
      There,     // at the container or station, standing; at a gate, into its trigger and waiting
      BackOff,   // out of the container's or gate's trigger, to drive in again
    };
    Task task = Task::Mow;
    Stage stage = Stage::Approach;
    // Where: the spot mown toward (`placed` once one is chosen), the container or the
    // station. Goals on an object that moves (a vegetable, the key) read its position.
    bool placed = false;
    platform::Vector3 at;
    // Which object: the container, station, vegetable, key, gate or wall (its root).
    platform::Ref<platform::SceneObject> object;
    std::string name;  // of the place, in the lines
    // Seconds in this goal, or in its current stage, summed frame by frame.
    float seconds = 0;
    float sinceChoice = 0;  // mowing: seconds since the spot was chosen
    float waited = 0;       // between presses in the menu; in a gate's trigger for the lock
    // A sale, as counted from just outside the container's trigger.
    int balanceAtStart = 0;
    int bagAtStart = 0;  // the bag's count at the last look
    int sold = -1;       // pieces the container took; -1 before it took any
    // In the menu: what this visit bought ("speed 2, mower 1") and how many.
    int bought = 0;
    std::string boughtLines;
    // How near the container the vehicle must come (from its trigger, ContainerReach).
    float inside = 0;  // within this it stands well in the trigger
    float beyond = 0;  // beyond this no part of the trigger is reached
  };

  // Forces the autopilot on whatever the command line said (tests).
  void Engage() { engaged_ = true; }
  // Mowing toward a chosen spot; Target: that spot, or the container or station the
  // goal drives to.
  bool HasTarget() const { return goal_.task == Task::Mow && goal_.placed; }
  platform::Vector3 Target() const { return goal_.at; }
  Task CurrentTask() const { return goal_.task; }
  const Goal& CurrentGoal() const { return goal_; }

  // The menu line (0..5) with the lowest price that a press would raise, or -1 when none
  // is left: a line at its top, or whose step reads "MAX", is not for sale. `price`
  // receives that price.
  static int CheapestLine(const UIManager& ui, int* price);
  // The name of a menu line in the progress lines ("speed", "mower size", ...).
  static const char* LineName(int btnIndex);
  // A count as the progress lines write it, in groups of three: 212,400.
  static std::string Grouped(long long n);
  // The last whole step of `step` percent that `cut` of `total` points has reached
  // (0 for an empty level).
  static int CutStep(long long cut, long long total, int step = 10);
  // Where a container sells, from the size of its trigger box (its object's scale
  // applied): within `inside` of its centre the vehicle stands well in the trigger (the
  // template's trigger leaves it clear of the bin there); beyond `beyond` it reaches no
  // part of it. False for a container without a trigger box, which the autopilot does
  // not drive to: it could not tell where that one sells.
  static bool ContainerReach(const Conteiner& container, float* inside, float* beyond);

  void Describe(platform::Fields& f) override;

  // The way to head from `from` toward `to` on the ground (a unit vector), turned aside as
  // little as will clear the solid colliders ahead; colliders of `goal` and its children
  // are what the vehicle drives into and never in the way. `side` keeps the side a turn
  // went to, so that an obstacle is passed on one side: 0 before the first turn.
  static platform::Vector3 ClearHeading(platform::Vector3 from, platform::Vector3 to,
                                        const platform::SceneObject* goal, uint32_t layerMask, int* side);

  // Active in the hierarchy and not being destroyed: what a goal may be picked among.
  static bool Alive(const platform::Behaviour* b);
  static bool Alive(const platform::SceneObject* o);

  // A wall as the autopilot sees it: the pieces under one parent.
  struct Wall {
    platform::Ref<platform::SceneObject> root;
    std::vector<platform::Ref<WallScript>> pieces;
    bool broken = false;  // a piece of it broke (its line is written)
  };

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool ChooseTarget();

  // Level progression (AutopilotLevel.cpp)
  // The level's walls, grouped from their pieces at the first use.
  std::vector<Wall>& Walls();
  // Writes the line of every level event since the last frame.
  void Watch();
  // The cut share's line at each step of 10 % it reaches.
  void WatchCut();
  // Takes over from mowing when the level asks for it (a vegetable near, the key down,
  // the key carried); true when it did.
  bool TakeOver();
  void FetchKey();
  void BreakWall();
  void CutVegetable();
  void GoThroughGate();
  void GoToExit();
  // The gate between the vehicle and the exit, if one is still shut.
  Gates* GateOnTheWay() const;

  void Mow();
  // The nearest station to drive to when the balance pays for the cheapest upgrade left
  // and a station would take the vehicle now (none otherwise); `price` receives that price.
  LevelUpper* StationToVisit(int* price);
  void Sell();
  void GoUpgrade();
  // Notes the bag's drop when the container takes it (Goal::sold).
  void TrackSale();
  void Shop();
  // Pushes the stick so that the vehicle heads for `to` on the ground, whatever way the
  // main camera faces (the vehicle drives as seen from it).
  // Obstacles on the way are passed (ClearHeading); `goal` as there.
  void SteerTo(platform::Vector3 to, const platform::SceneObject* goal = nullptr);
  // The watchdog: notes progress, and past `stuckSeconds` without any gives the goal up.
  void WatchProgress(float dt);
  // What the current goal is called in the log and where it is heading; false when it
  // heads nowhere in particular. LocateLevelGoal: the tasks of the way out
  // (AutopilotLevel.cpp).
  bool Locate(platform::Vector3* at, std::string* name) const;
  bool LocateLevelGoal(platform::Vector3* at, std::string* name) const;
  // A goal given up lately (within a metre of `at`).
  bool GivenUp(platform::Vector3 at) const;
  void GiveUp(platform::Vector3 at);
  // Ends the current goal and begins one of `task`.
  void StartTask(Task task);
  // One progress line in the log, with the game time.
  void Say(const std::string& text) const;
  bool MenuOpen() const;
  int Balance() const;
  int BagPieces() const;

  bool engaged_ = false;
  Goal goal_;
  // Places given up by the watchdog or by a task that failed, each until a game time.
  struct GivenUpPlace {
    platform::Vector3 at;
    float until = 0;
  };
  std::vector<GivenUpPlace> givenUp_;
  float stationCooldown_ = 0;  // seconds before a station is tried again
  int avoidSide_ = 0;          // the side of the obstacle being passed (ClearHeading)
  float levelStart_ = 0;       // game time the level began at

  // The watchdog's view of the last progress.
  struct Watchdog {
    float stuckFor = 0;
    bool hasGoal = false;
    platform::Vector3 goal;
    float best = 0;  // the nearest the vehicle came to `goal`
    int balance = 0;
    int bag = 0;
    long long uncut = 0;
    bool key = false;
  };
  Watchdog watch_;

  // What the event lines have said, so that each is said once.
  struct Told {
    bool allCut = false;
    int cutStep = -1;  // the last cut step written; -1 before the first look
    bool keyDropped = false;
    bool keyTaken = false;
    bool carMode = false;  // car mode ran at the last look
    bool exit = false;
    bool noExit = false;
    std::vector<bool> boosts;  // by vegetable
    struct GateLines {
      bool unlocking = false;
      bool open = false;
    };
    std::vector<GateLines> gates;  // by gate
  };
  Told told_;

  // The level's objects, by kind (the rule: LevelObjects).
  LevelObjects<GrassDrawer> fields_;
  LevelObjects<Conteiner> containers_;
  LevelObjects<LevelUpper> stations_;
  LevelObjects<Gates> gates_;
  LevelObjects<WallScript> wallPieces_;
  std::vector<Wall> walls_;
  LevelObjects<Booster> vegetables_;
  LevelObjects<platform::SceneObject> exits_{&FindExits};
  static std::vector<platform::SceneObject*> FindExits(const platform::World& world);
  platform::Ref<Items> key_;  // the key dropped in this level
};
