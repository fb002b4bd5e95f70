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
// Definitions: Autopilot.cpp (the mowing loop: fields, bag, containers, station, menu),
// AutopilotLevel.cpp (the way out of the level and the event lines).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Joystick.h"

class Booster;
class Conteiner;
class Gates;
class GrassDrawer;
class Items;
class LevelUpper;
class UIManager;
class WallScript;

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
  // The bag has no cap; this many carried pieces is the autopilot's own "full".
  int sellAtPieces = 60;
  // Seconds between presses in the upgrade menu, so each purchase shows.
  float buyPause = 0.6f;
  // A vegetable this near (metres) is cut on the way, for its boost.
  float vegetableReach = 9;
  // From this boost meter reading on (of 40) sales and upgrades wait for car mode, as
  // long as the bag holds fewer than holdSaleUpToPieces.
  float holdSaleAtBoost = 3;
  int holdSaleUpToPieces = 480;
  // Game seconds without progress (the goal no nearer, no money, cut or bag change, no key
  // taken) after which the goal is given up; and how long it then stays given up.
  float stuckSeconds = 20;
  float giveUpSeconds = 60;

  // Forces the autopilot on whatever the command line said (tests).
  void Engage() { engaged_ = true; }
  bool HasTarget() const { return hasTarget_; }
  platform::Vector3 Target() const { return target_; }
  Task CurrentTask() const { return task_; }

  // The menu line (0..5) with the lowest price that can still be bought, or -1 when every
  // line is at its top. `price` receives that price.
  static int CheapestLine(const UIManager& ui, int* price);
  // The name of a menu line in the progress lines ("speed", "mower size", ...).
  static const char* LineName(int btnIndex);
  // A count as the progress lines write it, in groups of three: 212,400.
  static std::string Grouped(long long n);
  // The last whole step of `step` percent that `cut` of `total` points has reached
  // (0 for an empty level).
  static int CutStep(long long cut, long long total, int step = 10);

  void Describe(platform::Fields& f) override;

  // The way to head from `from` toward `to` on the ground (a unit vector), turned aside as
  // little as will clear the solid colliders ahead; colliders of `goal` and its children
  // are what the vehicle drives into and never in the way. `side` keeps the side a turn
  // went to, so that an obstacle is passed on one side: 0 before the first turn.
  static platform::Vector3 ClearHeading(platform::Vector3 from, platform::Vector3 to,
                                        const platform::SceneObject* goal, uint32_t layerMask, int* side);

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
  // The level's grass fields, looked up once (fields are part of the level, not spawned
  // while it runs); looked up again only when every one of them is gone.
  const std::vector<platform::Ref<GrassDrawer>>& GrassFields();
  // The level's containers and stations, looked up once on first use like the fields.
  const std::vector<platform::Ref<Conteiner>>& Containers();
  const std::vector<platform::Ref<LevelUpper>>& Stations();

  // Level progression (AutopilotLevel.cpp)
  // The level's gates, walls, vegetables and exits, looked up once like the fields.
  const std::vector<platform::Ref<Gates>>& GateList();
  std::vector<Wall>& Walls();
  const std::vector<platform::Ref<Booster>>& Vegetables();
  const std::vector<platform::Ref<platform::SceneObject>>& Exits();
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
  void Sell();
  void GoUpgrade();
  // Notes the bag's drop when the container takes it (soldPieces_).
  void TrackSale();
  void Shop();
  // Pushes the stick so that the vehicle heads for `to` on the ground, whatever way the
  // main camera faces (the vehicle drives as seen from it).
  // Obstacles on the way are passed (ClearHeading); `goal` as there.
  void SteerTo(platform::Vector3 to, const platform::SceneObject* goal = nullptr);
  // The watchdog: notes progress, and past `stuckSeconds` without any gives the goal up.
  void WatchProgress(float dt);
  // What the current task is called in the log and where it is heading; false when it
  // heads nowhere in particular. LevelGoal: the tasks of the way out (AutopilotLevel.cpp).
  bool Goal(platform::Vector3* at, std::string* name) const;
  bool LevelGoal(platform::Vector3* at, std::string* name) const;
  // A goal given up lately (within a metre of `at`).
  bool GivenUp(platform::Vector3 at) const;
  void StartTask(Task task);
  // One progress line in the log, with the game time.
  void Say(const std::string& text) const;
  bool MenuOpen() const;
  int Balance() const;
  int BagPieces() const;

  bool engaged_ = false;
  bool hasTarget_ = false;
  platform::Vector3 target_;
  float sinceChoice_ = 0;
  std::vector<platform::Ref<GrassDrawer>> fields_;
  std::vector<platform::Ref<Conteiner>> containers_;
  bool containersFound_ = false;
  std::vector<platform::Ref<LevelUpper>> stations_;
  bool stationsFound_ = false;

  Task task_ = Task::Mow;
  float taskTime_ = 0;       // seconds in the current task (or its current phase)
  bool arrived_ = false;     // at the container or station of the current task
  bool retreating_ = false;  // backing off a container that sold nothing, to enter again
  platform::Vector3 place_;  // the container or station of the current task
  std::string placeName_;
  int balanceAtStart_ = 0;
  int piecesAtStart_ = 0;  // the bag's count at the last look while selling
  int soldPieces_ = -1;    // pieces the container took; -1 before it took any
  float shopWait_ = 0;
  float stationCooldown_ = 0;  // seconds before a station is tried again
  bool allCutSaid_ = false;
  float levelStart_ = 0;   // game time the level began at
  int cutStepSaid_ = -1;   // the last cut step written; -1 before the first look
  int avoidSide_ = 0;      // the side of the obstacle being passed (ClearHeading)

  // The watchdog's view of the last progress
  struct GiveUp {
    platform::Vector3 at;
    float until = 0;  // game time
  };
  std::vector<GiveUp> givenUp_;
  float stuckFor_ = 0;
  platform::Vector3 watchGoal_;
  float watchBest_ = 0;    // the nearest the vehicle came to watchGoal_
  bool watchHasGoal_ = false;
  int watchBalance_ = 0;
  int watchBag_ = 0;
  long long watchUncut_ = 0;
  bool watchKey_ = false;

  // Level progression
  std::vector<platform::Ref<Gates>> gates_;
  bool gatesFound_ = false;
  std::vector<Wall> walls_;
  bool wallsFound_ = false;
  std::vector<platform::Ref<Booster>> vegetables_;
  std::vector<bool> boostSeen_;
  bool vegetablesFound_ = false;
  std::vector<platform::Ref<platform::SceneObject>> exits_;
  bool exitsFound_ = false;
  std::vector<bool> gateUnlockSeen_;
  std::vector<bool> gateOpenSeen_;
  platform::Ref<Items> key_;
  bool keyDropSeen_ = false;
  bool keyTakenSeen_ = false;
  bool carModeSeen_ = false;
  bool exitSeen_ = false;
  bool noExitSaid_ = false;
  int wallIndex_ = -1;           // the wall of the Wall task
  platform::Ref<Booster> vegetable_;  // the vegetable of the Vegetable task
  platform::Ref<Gates> gate_;    // the gate of the Gate task
  int gateStage_ = 0;            // 0 to the point before it, 1 to its trigger, 2 back off
};
