// The autopilot's way out of a level: vegetables cut on the way, the dropped key fetched,
// the walls broken, the gate opened, the exit taken; and the log line of each event.
#include <cmath>
#include <cstdio>
#include <string>

#include "Tags.h"
#include "grass/GrassDrawer.h"
#include "grass/ZoneController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneList.h"
#include "ui/UIManager.h"
#include "vehicle/Autopilot.h"
#include "vehicle/BoostType.h"
#include "vehicle/Booster.h"
#include "vehicle/Character.h"
#include "world/Gates.h"
#include "world/Items.h"
#include "world/WallScript.h"

using namespace platform;

namespace {

float FlatDistance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).Magnitude(); }

// How long one approach may take before the autopilot gives it up.
constexpr float kWallSeconds = 25;
constexpr float kVegetableSeconds = 8;
constexpr float kGateSeconds = 25;
// In front of a gate: this far out the vehicle lines up, this far out it waits in the
// gate's trigger (which reaches 2.2 from the leaves) without touching the leaves.
constexpr float kGateApproach = 4.5f;
constexpr float kGateWait = 1.4f;
// Waiting in the trigger this long without the lock opening: the vehicle was already
// inside when it took the key; back off and drive in again.
constexpr float kUnlockWait = 1.5f;

const char* BoostName(BoostType type) {
  switch (type) {
    case BoostType::CARROT:
      return "carrot";
    case BoostType::ONION:
      return "onion";
    case BoostType::RADISH:
      return "radish";
  }
  return "?";
}

bool Alive(const Behaviour* b) { return b && b->Owner().ActiveInHierarchy() && !b->IsBeingDestroyed(); }

std::string Place(Vector3 p) {
  char at[48];
  std::snprintf(at, sizeof at, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return at;
}

bool GateShut(const Gates& gate) { return gate.collision && gate.collision->ActiveInHierarchy(); }

}  // namespace

const std::vector<Ref<Gates>>& Autopilot::GateList() {
  if (!gatesFound_) {
    gatesFound_ = true;
    for (Gates* g : GetWorld().FindAll<Gates>()) gates_.emplace_back(*g);
    gateUnlockSeen_.assign(gates_.size(), false);
    gateOpenSeen_.assign(gates_.size(), false);
  }
  return gates_;
}

std::vector<Autopilot::Wall>& Autopilot::Walls() {
  if (!wallsFound_) {
    wallsFound_ = true;
    for (WallScript* piece : GetWorld().FindAll<WallScript>()) {
      SceneObject* root = piece->Owner().Parent() ? piece->Owner().Parent() : &piece->Owner();
      Wall* wall = nullptr;
      for (Wall& w : walls_)
        if (w.root.Get() == root) wall = &w;
      if (!wall) {
        walls_.push_back({});
        wall = &walls_.back();
        wall->root = root;
      }
      wall->pieces.emplace_back(*piece);
    }
  }
  return walls_;
}

const std::vector<Ref<Booster>>& Autopilot::Vegetables() {
  if (!vegetablesFound_) {
    vegetablesFound_ = true;
    for (Booster* b : GetWorld().FindAll<Booster>()) vegetables_.emplace_back(*b);
    boostSeen_.assign(vegetables_.size(), false);
  }
  return vegetables_;
}

const std::vector<Ref<SceneObject>>& Autopilot::Exits() {
  if (!exitsFound_) {
    exitsFound_ = true;
    for (SceneObject* o : GetWorld().FindAllWithTag(Tags::kFinish)) exits_.emplace_back(*o);
  }
  return exits_;
}

void Autopilot::WatchCut() {
  long long total = 0;
  long long uncut = 0;
  for (const Ref<GrassDrawer>& ref : GrassFields()) {
    if (!ref) continue;
    total += ref->GetAllPoint();
    uncut += ref->number;
  }
  int step = CutStep(total - uncut, total);
  if (cutStepSaid_ < 0) {
    // A level restored part-way is not announced step by step from nothing.
    cutStepSaid_ = step;
    if (step > 0) Say("restored with " + std::to_string(step) + " % cut");
    return;
  }
  if (step <= cutStepSaid_) return;
  cutStepSaid_ = step;
  Say("cut " + std::to_string(step) + " % (" + Grouped(total - uncut) + " of " + Grouped(total) +
      " points); balance " + Grouped(Balance()));
}

void Autopilot::Watch() {
  WatchCut();
  Character* vehicle = Get<Character>();
  ZoneController* zone = Get<ZoneController>();
  if (!keyDropSeen_ && zone && zone->keyCreated && !(vehicle && vehicle->findKey)) {
    keyDropSeen_ = true;
    for (Items* item : GetWorld().FindAll<Items>())
      if (item->type == ItemType::KEY && !item->startTake) key_ = item;
    Say(key_ ? "key dropped at " + Place(key_->Owner().Position()) : std::string("key dropped"));
  }
  if (!keyTakenSeen_ && vehicle && vehicle->findKey) {
    keyTakenSeen_ = true;
    keyDropSeen_ = true;
    Say("key taken");
  }
  const auto& gates = GateList();
  for (size_t i = 0; i < gates.size(); ++i) {
    Gates* gate = gates[i].Get();
    if (!gate) continue;
    if (!gateUnlockSeen_[i] && gate->startUnlock) {
      gateUnlockSeen_[i] = true;
      Say(gate->Owner().Name() + " unlocking");
    }
    if (!gateOpenSeen_[i] && gate->startUnlock && !GateShut(*gate)) {
      gateOpenSeen_[i] = true;
      Say(gate->Owner().Name() + " open");
    }
  }
  for (Wall& wall : Walls()) {
    if (wall.broken) continue;
    size_t down = 0;
    for (const auto& piece : wall.pieces)
      if (!piece || piece->startAnim) ++down;
    // One line per wall, once its last piece is down (the pieces of one pass break over a
    // few frames).
    if (down == wall.pieces.size()) {
      wall.broken = true;
      Say((wall.root ? wall.root->Name() : std::string("wall")) + " broken, " + std::to_string(down) +
          " pieces paid; balance " + Grouped(Balance()));
    }
  }
  const auto& vegetables = Vegetables();
  for (size_t i = 0; i < vegetables.size(); ++i) {
    Booster* b = vegetables[i].Get();
    if (!boostSeen_[i] && b && b->startBoost) {
      boostSeen_[i] = true;
      Say(std::string(BoostName(b->boostType)) + " boost for 10 s");
    }
  }
  if (vehicle) {
    if (!carModeSeen_ && vehicle->IsBoosted()) Say("car mode for 10 s");
    carModeSeen_ = vehicle->IsBoosted();
    if (!exitSeen_ && task_ == Task::Exit && vehicle->lockMove) {
      exitSeen_ = true;
      char took[32];
      std::snprintf(took, sizeof took, "%.1f", static_cast<double>(Time::SinceStart() - levelStart_));
      Say("exit taken: level " + std::to_string(SceneList::ActiveIndex()) + " done in " + took + " s, balance " +
          Grouped(Balance()) + "; next scene " +
          std::to_string(SceneList::ActiveIndex() + 1 < SceneList::Count() ? SceneList::ActiveIndex() + 1 : 1));
    }
  }
}

Gates* Autopilot::GateOnTheWay() const {
  // The shut gate nearest to the exit; the levels put one in front of it.
  Gates* best = nullptr;
  float bestDistance = 1e30f;
  Vector3 exit = exits_.empty() || !exits_[0] ? Owner().Position() : exits_[0]->Position();
  for (const auto& ref : gates_) {
    Gates* gate = ref.Get();
    if (!Alive(gate) || !GateShut(*gate) || gate->startUnlock) continue;
    float d = FlatDistance(gate->Owner().Position(), exit);
    if (d < bestDistance) {
      bestDistance = d;
      best = gate;
    }
  }
  return best;
}

bool Autopilot::TakeOver() {
  Character* vehicle = Get<Character>();
  if (!vehicle || vehicle->lockMove) return false;
  Vector3 here = Owner().Position();
  if (vehicle->findKey) {
    // The level is done: the walls for their money, then the gate and the exit.
    int nearest = -1;
    float bestDistance = 1e30f;
    auto& walls = Walls();
    for (size_t i = 0; i < walls.size(); ++i) {
      Wall& w = walls[i];
      if (!w.root || GivenUp(w.root->Position())) continue;
      bool standing = false;
      for (const auto& piece : w.pieces) standing |= piece && !piece->startAnim;
      if (!standing) continue;
      float d = FlatDistance(w.root->Position(), here);
      if (d < bestDistance) {
        bestDistance = d;
        nearest = static_cast<int>(i);
      }
    }
    if (nearest >= 0) {
      StartTask(Task::Wall);
      wallIndex_ = nearest;
      Say("driving into " + walls[static_cast<size_t>(nearest)].root->Name());
      BreakWall();
      return true;
    }
    Exits();
    GateList();
    if (Gates* gate = GateOnTheWay()) {
      // Given up for now: the exit behind it cannot be reached either; mow on meanwhile.
      if (GivenUp(gate->Owner().Position())) return false;
      StartTask(Task::Gate);
      gate_ = gate;
      gateStage_ = 0;
      Say("driving to " + gate->Owner().Name() + " with the key");
      GoThroughGate();
      return true;
    }
    if (!Exits().empty() && Exits()[0]) {
      if (GivenUp(Exits()[0]->Position())) return false;
      StartTask(Task::Exit);
      Say("driving into the exit");
      GoToExit();
      return true;
    }
    if (!noExitSaid_) Say("no exit in this level; mowing on");
    noExitSaid_ = true;
    return false;
  }
  if (key_ && Alive(key_.Get()) && !key_->startTake && !GivenUp(key_->Owner().Position())) {
    StartTask(Task::Key);
    Say("fetching the key");
    FetchKey();
    return true;
  }
  for (const auto& ref : Vegetables()) {
    Booster* b = ref.Get();
    if (!Alive(b) || b->startBoost || FlatDistance(b->Owner().Position(), here) > vegetableReach ||
        GivenUp(b->Owner().Position()))
      continue;
    StartTask(Task::Vegetable);
    vegetable_ = b;
    Say(std::string("cutting the ") + BoostName(b->boostType));
    CutVegetable();
    return true;
  }
  return false;
}

void Autopilot::FetchKey() {
  Items* key = key_.Get();
  const Character* vehicle = Get<Character>();
  if ((vehicle && vehicle->findKey) || !Alive(key) || key->startTake) {
    StartTask(Task::Mow);
    return;
  }
  // The cutting volume sits ahead of the vehicle: driving at the key takes it.
  SteerTo(key->Owner().Position(), &key->Owner());
}

void Autopilot::BreakWall() {
  auto& walls = Walls();
  if (wallIndex_ < 0 || wallIndex_ >= static_cast<int>(walls.size())) {
    StartTask(Task::Mow);
    return;
  }
  Wall& wall = walls[static_cast<size_t>(wallIndex_)];
  bool standing = false;
  Vector3 at;
  int n = 0;
  for (const auto& piece : wall.pieces) {
    if (!piece || piece->startAnim) continue;
    standing = true;
    at = at + piece->Owner().Position();
    ++n;
  }
  if (!standing || !wall.root) {
    StartTask(Task::Mow);
    return;
  }
  if (taskTime_ > kWallSeconds) {
    // Tried again once the give-up runs out: a wall left standing may bar the gate.
    Say("could not reach " + wall.root->Name() + "; leaving it for a while");
    givenUp_.push_back({wall.root->Position(), Time::SinceStart() + giveUpSeconds});
    StartTask(Task::Mow);
    return;
  }
  // At the pieces still standing: the bag's reach breaks the rest as the vehicle passes.
  SteerTo(at * (1.0f / static_cast<float>(n)), wall.root.Get());
}

void Autopilot::CutVegetable() {
  Booster* b = vegetable_.Get();
  if (!Alive(b) || b->startBoost || taskTime_ > kVegetableSeconds) {
    StartTask(Task::Mow);
    return;
  }
  // Each counted cut knocks it on along the heading: keep driving at it.
  SteerTo(b->Owner().Position(), &b->Owner());
}

void Autopilot::GoThroughGate() {
  Gates* gate = gate_.Get();
  if (!Alive(gate) || taskTime_ > kGateSeconds) {
    // The exit lies behind it: mow on and come back to the gate later.
    if (gate) {
      Say("could not open " + gate->Owner().Name() + "; trying again later");
      givenUp_.push_back({gate->Owner().Position(), Time::SinceStart() + giveUpSeconds});
    }
    StartTask(Task::Mow);
    return;
  }
  if (gate->startUnlock) {
    // Unlocking: wait in front of it until the way is free, then on to the exit.
    joystick->Release();
    if (!GateShut(*gate)) {
      StartTask(Task::Exit);
      GoToExit();
    }
    return;
  }
  // The side of the gate away from the exit.
  Vector3 g = gate->Owner().Position();
  Vector3 along = gate->Owner().Forward();
  along = Vector3(along.x, 0, along.z).Normalized();
  Vector3 exit = Exits().empty() || !Exits()[0] ? Owner().Position() : Exits()[0]->Position();
  float side = Vector3::Dot(exit - g, along) >= 0 ? -1.0f : 1.0f;
  Vector3 approach = g + along * (side * kGateApproach);
  Vector3 wait = g + along * (side * kGateWait);
  Vector3 here = Owner().Position();
  switch (gateStage_) {
    case 0:
      if (FlatDistance(here, approach) > arriveDistance) {
        SteerTo(approach);
        return;
      }
      gateStage_ = 1;
      arrived_ = false;
      [[fallthrough]];
    case 1:
      if (FlatDistance(here, wait) > arriveDistance) {
        SteerTo(wait);
        shopWait_ = 0;
        return;
      }
      joystick->Release();
      shopWait_ += Time::DeltaTime();
      if (shopWait_ > kUnlockWait) gateStage_ = 2;
      return;
    default:
      // Out of the trigger and in again: the gate reacts to an entry with the key.
      if (FlatDistance(here, g) < kGateApproach + 1.5f) {
        SteerTo(g + along * (side * (kGateApproach + 3)));
        return;
      }
      gateStage_ = 0;
      return;
  }
}

void Autopilot::GoToExit() {
  const auto& exits = Exits();
  if (exits.empty() || !exits[0]) {
    StartTask(Task::Mow);
    return;
  }
  const Character* vehicle = Get<Character>();
  if (vehicle && vehicle->lockMove) {
    // Taken: the screen fades and the next level loads.
    joystick->Release();
    return;
  }
  // A gate still shut on the way is opened first (the mowing step picks it).
  if (GateOnTheWay()) {
    StartTask(Task::Mow);
    return;
  }
  SteerTo(exits[0]->Position(), exits[0].Get());
}

bool Autopilot::LevelGoal(Vector3* at, std::string* name) const {
  switch (task_) {
    case Task::Vegetable:
      *name = "cutting a vegetable";
      if (!vegetable_) return false;
      *at = vegetable_->Owner().Position();
      *name += " at " + Place(*at);
      return true;
    case Task::Key:
      *name = "fetching the key";
      if (!key_) return false;
      *at = key_->Owner().Position();
      *name += " at " + Place(*at);
      return true;
    case Task::Wall: {
      *name = "driving into a wall";
      if (wallIndex_ < 0 || wallIndex_ >= static_cast<int>(walls_.size())) return false;
      const Wall& wall = walls_[static_cast<size_t>(wallIndex_)];
      if (!wall.root) return false;
      *at = wall.root->Position();
      *name = "driving into " + wall.root->Name();
      return true;
    }
    case Task::Gate:
      *name = "driving to the gate";
      if (!gate_) return false;
      *at = gate_->Owner().Position();
      *name = "driving to " + gate_->Owner().Name() + " with the key";
      return true;
    case Task::Exit:
      *name = "driving into the exit";
      if (exits_.empty() || !exits_[0]) return false;
      *at = exits_[0]->Position();
      return true;
    default:
      *name = "?";
      return false;
  }
}
