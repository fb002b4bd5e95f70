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

std::string Place(Vector3 p) {
  char at[48];
  std::snprintf(at, sizeof at, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return at;
}

bool GateShut(const Gates& gate) { return gate.collision && gate.collision->ActiveInHierarchy(); }

// The pieces of `wall` still standing, and where they stand on average.
int Standing(const Autopilot::Wall& wall, Vector3* at) {
  int n = 0;
  Vector3 sum;
  for (const auto& piece : wall.pieces) {
    if (!Autopilot::Alive(piece.Get()) || piece->startAnim) continue;
    sum = sum + piece->Owner().Position();
    ++n;
  }
  if (at && n > 0) *at = sum * (1.0f / static_cast<float>(n));
  return n;
}

}  // namespace

std::vector<SceneObject*> Autopilot::FindExits(const World& world) {
  std::vector<SceneObject*> out;
  auto visit = [&out](auto& self, SceneObject& o) -> void {
    if (o.IsBeingDestroyed()) return;
    if (o.CompareTag(Tags::kFinish)) out.push_back(&o);
    for (SceneObject* child : o.Children()) self(self, *child);
  };
  for (SceneObject* root : world.Roots()) visit(visit, *root);
  return out;
}

std::vector<Autopilot::Wall>& Autopilot::Walls() {
  if (!wallPieces_.IsTaken()) {
    for (const Ref<WallScript>& ref : wallPieces_.In(GetWorld())) {
      WallScript* piece = ref.Get();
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

void Autopilot::WatchCut() {
  long long total = 0;
  long long uncut = 0;
  for (const Ref<GrassDrawer>& ref : fields_.In(GetWorld())) {
    if (!ref) continue;
    total += ref->GetAllPoint();
    uncut += ref->number;
  }
  int step = CutStep(total - uncut, total);
  if (told_.cutStep < 0) {
    // A level restored part-way is not announced step by step from nothing.
    told_.cutStep = step;
    if (step > 0) Say("restored with " + std::to_string(step) + " % cut");
    return;
  }
  if (step <= told_.cutStep) return;
  told_.cutStep = step;
  Say("cut " + std::to_string(step) + " % (" + Grouped(total - uncut) + " of " + Grouped(total) +
      " points); balance " + Grouped(Balance()));
}

void Autopilot::Watch() {
  WatchCut();
  Character* vehicle = Get<Character>();
  ZoneController* zone = Get<ZoneController>();
  if (!told_.keyDropped && zone && zone->keyCreated && !(vehicle && vehicle->findKey)) {
    told_.keyDropped = true;
    // The key is spawned as it drops, so it is looked for now, not on a list.
    for (Items* item : GetWorld().FindAll<Items>())
      if (item->type == ItemType::KEY && !item->startTake) key_ = item;
    Say(key_ ? "key dropped at " + Place(key_->Owner().Position()) : std::string("key dropped"));
  }
  if (!told_.keyTaken && vehicle && vehicle->findKey) {
    told_.keyTaken = true;
    told_.keyDropped = true;
    Say("key taken");
  }
  const auto& gates = gates_.In(GetWorld());
  told_.gates.resize(gates.size());
  for (size_t i = 0; i < gates.size(); ++i) {
    Gates* gate = gates[i].Get();
    if (!gate) continue;
    Told::GateLines& said = told_.gates[i];
    if (!said.unlocking && gate->startUnlock) {
      said.unlocking = true;
      Say(gate->Owner().Name() + " unlocking");
    }
    if (!said.open && gate->startUnlock && !GateShut(*gate)) {
      said.open = true;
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
  const auto& vegetables = vegetables_.In(GetWorld());
  told_.boosts.resize(vegetables.size());
  for (size_t i = 0; i < vegetables.size(); ++i) {
    Booster* b = vegetables[i].Get();
    if (!told_.boosts[i] && b && b->startBoost) {
      told_.boosts[i] = true;
      Say(std::string(BoostName(b->boostType)) + " boost for 10 s");
    }
  }
  if (vehicle) {
    if (!told_.carMode && vehicle->IsBoosted()) Say("car mode for 10 s");
    told_.carMode = vehicle->IsBoosted();
    if (!told_.exit && goal_.task == Task::Exit && vehicle->lockMove) {
      told_.exit = true;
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
  const auto& exits = exits_.Taken();
  Vector3 exit = exits.empty() || !exits[0] ? Owner().Position() : exits[0]->Position();
  for (const auto& ref : gates_.Taken()) {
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
    // The level is done: the walls for their money, then the gate and the exit. Car mode
    // is mown out first and an upgrade the balance pays for bought, before the exit adds
    // the bag to the balance.
    int price = 0;
    if (vehicle->IsBoosted() || StationToVisit(&price)) return false;
    Wall* nearest = nullptr;
    float bestDistance = 1e30f;
    for (Wall& w : Walls()) {
      if (!Alive(w.root.Get()) || GivenUp(w.root->Position()) || Standing(w, nullptr) == 0) continue;
      float d = FlatDistance(w.root->Position(), here);
      if (d < bestDistance) {
        bestDistance = d;
        nearest = &w;
      }
    }
    if (nearest) {
      StartTask(Task::Wall);
      goal_.object = nearest->root;
      Say("driving into " + nearest->root->Name());
      BreakWall();
      return true;
    }
    const auto& exits = exits_.In(GetWorld());
    gates_.In(GetWorld());
    if (Gates* gate = GateOnTheWay()) {
      // Given up for now: the exit behind it cannot be reached either; mow on meanwhile.
      if (GivenUp(gate->Owner().Position())) return false;
      StartTask(Task::Gate);
      goal_.object = gate->Owner();
      Say("driving to " + gate->Owner().Name() + " with the key");
      GoThroughGate();
      return true;
    }
    if (!exits.empty() && Alive(exits[0].Get())) {
      if (GivenUp(exits[0]->Position())) return false;
      StartTask(Task::Exit);
      Say("driving into the exit");
      GoToExit();
      return true;
    }
    if (!told_.noExit) Say("no exit in this level; mowing on");
    told_.noExit = true;
    return false;
  }
  if (Alive(key_.Get()) && !key_->startTake && !GivenUp(key_->Owner().Position())) {
    StartTask(Task::Key);
    goal_.object = key_->Owner();
    Say("fetching the key");
    FetchKey();
    return true;
  }
  for (const auto& ref : vegetables_.In(GetWorld())) {
    Booster* b = ref.Get();
    if (!Alive(b) || b->startBoost || FlatDistance(b->Owner().Position(), here) > vegetableReach ||
        GivenUp(b->Owner().Position()))
      continue;
    StartTask(Task::Vegetable);
    goal_.object = b->Owner();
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
  const Wall* wall = nullptr;
  if (goal_.object)
    for (const Wall& w : Walls())
      if (w.root.Get() == goal_.object.Get()) wall = &w;
  Vector3 at;
  if (!wall || Standing(*wall, &at) == 0) {
    StartTask(Task::Mow);
    return;
  }
  if (goal_.seconds > kWallSeconds) {
    // Tried again once the give-up runs out: a wall left standing may bar the gate.
    Say("could not reach " + wall->root->Name() + "; leaving it for a while");
    GiveUp(wall->root->Position());
    StartTask(Task::Mow);
    return;
  }
  // At the pieces still standing: the bag's reach breaks the rest as the vehicle passes.
  SteerTo(at, wall->root.Get());
}

void Autopilot::CutVegetable() {
  Booster* b = goal_.object ? goal_.object->Get<Booster>() : nullptr;
  if (!Alive(b) || b->startBoost || goal_.seconds > kVegetableSeconds) {
    StartTask(Task::Mow);
    return;
  }
  // Each counted cut knocks it on along the heading: keep driving at it.
  SteerTo(b->Owner().Position(), &b->Owner());
}

void Autopilot::GoThroughGate() {
  Gates* gate = goal_.object ? goal_.object->Get<Gates>() : nullptr;
  if (!Alive(gate) || goal_.seconds > kGateSeconds) {
    // The exit lies behind it: mow on and come back to the gate later.
    if (gate) {
      Say("could not open " + gate->Owner().Name() + "; trying again later");
      GiveUp(gate->Owner().Position());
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
  const auto& exits = exits_.In(GetWorld());
  Vector3 exit = exits.empty() || !exits[0] ? Owner().Position() : exits[0]->Position();
  float side = Vector3::Dot(exit - g, along) >= 0 ? -1.0f : 1.0f;
  Vector3 approach = g + along * (side * kGateApproach);
  Vector3 wait = g + along * (side * kGateWait);
  Vector3 here = Owner().Position();
  switch (goal_.stage) {
    case Goal::Stage::Approach:
      if (FlatDistance(here, approach) > arriveDistance) {
        SteerTo(approach);
        return;
      }
      goal_.stage = Goal::Stage::There;
      [[fallthrough]];
    case Goal::Stage::There:
      if (FlatDistance(here, wait) > arriveDistance) {
        SteerTo(wait);
        goal_.waited = 0;
        return;
      }
      joystick->Release();
      goal_.waited += Time::DeltaTime();
      if (goal_.waited > kUnlockWait) goal_.stage = Goal::Stage::BackOff;
      return;
    case Goal::Stage::BackOff:
      // Out of the trigger and in again: the gate reacts to an entry with the key.
      if (FlatDistance(here, g) < kGateApproach + 1.5f) {
        SteerTo(g + along * (side * (kGateApproach + 3)));
        return;
      }
      goal_.stage = Goal::Stage::Approach;
      return;
  }
}

void Autopilot::GoToExit() {
  const auto& exits = exits_.In(GetWorld());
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

bool Autopilot::LocateLevelGoal(Vector3* at, std::string* name) const {
  const SceneObject* object = goal_.object.Get();
  switch (goal_.task) {
    case Task::Vegetable:
      *name = "cutting a vegetable";
      if (!object) return false;
      *at = object->Position();
      *name += " at " + Place(*at);
      return true;
    case Task::Key:
      *name = "fetching the key";
      if (!object) return false;
      *at = object->Position();
      *name += " at " + Place(*at);
      return true;
    case Task::Wall:
      *name = "driving into a wall";
      if (!object) return false;
      *at = object->Position();
      *name = "driving into " + object->Name();
      return true;
    case Task::Gate:
      *name = "driving to the gate";
      if (!object) return false;
      *at = object->Position();
      *name = "driving to " + object->Name() + " with the key";
      return true;
    case Task::Exit: {
      *name = "driving into the exit";
      const auto& exits = exits_.Taken();
      if (exits.empty() || !exits[0]) return false;
      *at = exits[0]->Position();
      return true;
    }
    default:
      *name = "?";
      return false;
  }
}
