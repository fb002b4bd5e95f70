#include "vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "grass/GrassDrawer.h"
#include "platform/core/Application.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneList.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/LevelUpper.h"
#include "world/Conteiner.h"
#include "world/TakerLoot.h"

using namespace platform;

namespace {

// Inside a container's trigger (it reaches 3.2 from the centre along both axes) and clear
// of the bin's walls.
constexpr float kAtContainer = 2.9f;
// Beyond this no part of that trigger is reached (its corners lie 4.53 from the centre).
constexpr float kNearContainer = 4.6f;
// Close enough to a station's centre that the vehicle stays in its trigger while parking.
constexpr float kAtStation = 0.6f;
// The container empties the bag 0.2 s after the entry and its pieces land within a second.
constexpr float kSaleSeconds = 1.6f;
// A station parks the vehicle and opens its menu 1 s after the entry; past this it will not.
constexpr float kParkSeconds = 4;
// Metres added to the way to a field when weighing it against the grass left in it.
constexpr float kReachBias = 6;
// After a station that did not open its menu, mow a while before trying again.
constexpr float kStationCooldown = 10;

// Steering round obstacles: the way is felt this far ahead, at this height (under the
// lowest obstacle's top, over the loot on the ground), along the vehicle's middle and its
// two sides (its body's radius is 0.75).
constexpr float kLookAhead = 3.5f;
constexpr float kFeelHeight = 0.5f;
constexpr float kHalfWidth = 0.85f;
// Headings tried on either side of the straight one, this many degrees apart.
constexpr float kTurnStep = 15;
constexpr int kTurns = 11;
// Uncut grass nearer than this to the vehicle is left for a run-up of kRunUp metres.
constexpr float kTooNear = 1.5f;
constexpr float kRunUp = 5;
constexpr float kAheadCos = 0.82f;  // within 35 degrees of the vehicle's heading
// The goal counts as nearer once it is this much nearer than the nearest it has been.
constexpr float kProgressMetres = 0.5f;

float FlatDistance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).Magnitude(); }

std::string Place(Vector3 p) {
  char at[48];
  std::snprintf(at, sizeof at, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
  return at;
}

bool Under(const SceneObject* o, const SceneObject* root) {
  for (; o && root; o = o->Parent())
    if (o == root) return true;
  return false;
}

// No solid collider (but those of `goal`) within `length` along `dir` across the vehicle's width.
bool Clear(Vector3 from, Vector3 dir, float length, const SceneObject* goal, uint32_t mask) {
  Vector3 across(dir.z, 0, -dir.x);
  for (float offset : {0.0f, kHalfWidth, -kHalfWidth}) {
    Vector3 origin = from + across * offset + Vector3(0, kFeelHeight, 0);
    auto hit = Physics::CastRay(origin, dir, length, mask, Physics::Triggers::Ignore);
    if (hit && hit->collider && !Under(&hit->collider->Owner(), goal)) return false;
  }
  return true;
}

Vector3 Turned(Vector3 dir, float degrees) {
  float a = degrees * Mathf::kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  return Vector3(dir.x * c + dir.z * s, 0, -dir.x * s + dir.z * c);
}

// The price lists and levels of the six menu lines, by button index.
const std::vector<int>* Prices(const UpgradeConfig& c, int line) {
  switch (line) {
    case 0:
      return &c.coastTrimmer;
    case 1:
      return &c.coasEngine;
    case 2:
      return &c.coastCountBlades;
    case 3:
      return &c.coastStrBlades;
    case 4:
      return &c.coastSpeed;
    case 5:
      return &c.coastBigMower;
  }
  return nullptr;
}

int Level(const UIManager& ui, int line) {
  switch (line) {
    case 0:
      return ui.currentLvlTrimmer;
    case 1:
      return ui.currentLvlEngine;
    case 2:
      return ui.currentLvlCountBlades;
    case 3:
      return ui.currentLvlStrBlades;
    case 4:
      return ui.currentLvlSpeedMove;
    case 5:
      return ui.currentLvlSizeMower;
  }
  return 0;
}

// Of the level's objects of type T, the active one nearest to `here` that `skip` leaves.
template <class T, class Skip>
T* Nearest(const std::vector<Ref<T>>& all, Vector3 here, Skip skip) {
  T* best = nullptr;
  float bestDistance = 1e30f;
  for (const Ref<T>& ref : all) {
    T* item = ref.Get();
    if (!item || !item->Owner().ActiveInHierarchy() || item->IsBeingDestroyed()) continue;
    if (skip(item->Owner().Position())) continue;
    float d = FlatDistance(item->Owner().Position(), here);
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
}

template <class T>
void LookUpOnce(World& world, std::vector<Ref<T>>& list, bool& found) {
  if (found) return;
  found = true;
  for (T* item : world.FindAll<T>(true)) list.emplace_back(*item);
}

}  // namespace

Vector3 Autopilot::ClearHeading(Vector3 from, Vector3 to, const SceneObject* goal, uint32_t layerMask, int* side) {
  Vector3 d(to.x - from.x, 0, to.z - from.z);
  float distance = d.Magnitude();
  if (distance < 1e-4f) return Vector3::Zero();
  Vector3 dir = d / distance;
  // What stands beyond the goal is not in the way.
  if (Clear(from, dir, std::min(kLookAhead, distance), goal, layerMask)) {
    *side = 0;
    return dir;
  }
  // The smallest turn that clears the way; once a side is taken, on that side as long as
  // one there does (a smaller turn the other way would swing the vehicle back and forth).
  auto turn = [&](int s, int k, Vector3* heading) {
    *heading = Turned(dir, static_cast<float>(s * k) * kTurnStep);
    if (!Clear(from, *heading, kLookAhead, goal, layerMask)) return false;
    *side = s;
    return true;
  };
  Vector3 heading;
  if (*side != 0) {
    for (int s : {*side, -*side})
      for (int k = 1; k <= kTurns; ++k)
        if (turn(s, k, &heading)) return heading;
  } else {
    for (int k = 1; k <= kTurns; ++k)
      for (int s : {1, -1})
        if (turn(s, k, &heading)) return heading;
  }
  // Hemmed in on every side ahead: back out.
  return dir * -1.0f;
}

void Autopilot::Describe(Fields& f) {
  f.Field("joystick", joystick);
  f.Field("arriveDistance", arriveDistance);
  f.Field("retargetSeconds", retargetSeconds);
  f.Field("samples", samples);
  f.Field("sellAtPieces", sellAtPieces);
  f.Field("buyPause", buyPause);
  f.Field("vegetableReach", vegetableReach);
  f.Field("holdSaleAtBoost", holdSaleAtBoost);
  f.Field("holdSaleUpToPieces", holdSaleUpToPieces);
  f.Field("stuckSeconds", stuckSeconds);
  f.Field("giveUpSeconds", giveUpSeconds);
}

const char* Autopilot::LineName(int btnIndex) {
  static const char* const kNames[] = {"mower", "engine", "blade count", "blade strength", "speed", "mower size"};
  return btnIndex >= 0 && btnIndex < 6 ? kNames[btnIndex] : "?";
}

std::string Autopilot::Grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

int Autopilot::CutStep(long long cut, long long total, int step) {
  if (total <= 0 || step <= 0) return 0;
  // Whole numbers only: a float share would put 30 % of 119,808 points a point early or late.
  return static_cast<int>(cut * 100 / (total * step)) * step;
}

int Autopilot::CheapestLine(const UIManager& ui, int* price) {
  const UpgradeConfig* config = ui.upgraderConfig.Get();
  int best = -1;
  int bestPrice = 0;
  if (config) {
    for (int line = 0; line < 6; ++line) {
      const std::vector<int>& prices = *Prices(*config, line);
      if (prices.empty()) continue;
      int level = Level(ui, line);
      // A line at its last index (the "MAX" entry) has nothing left to sell.
      if (level >= static_cast<int>(prices.size()) - 1) continue;
      int p = prices[static_cast<size_t>(std::max(level, 0))];
      if (p < 1) continue;
      if (best < 0 || p < bestPrice) {
        best = line;
        bestPrice = p;
      }
    }
  }
  if (price) *price = bestPrice;
  return best;
}

void Autopilot::OnStart() {
  if (Application::HasGameFlag(kFlag)) engaged_ = true;
  // On a vehicle placed from a template the level's joystick cannot be named.
  if (!joystick) joystick = GetWorld().FindFirst<ui::Joystick>();
  // The vehicle is made anew with every level: this is where a level begins.
  if (!engaged_) return;
  levelStart_ = Time::SinceStart();
  // The fields were generated or restored at their creation, before this first frame.
  long long points = 0;
  int count = 0;
  for (const Ref<GrassDrawer>& ref : GrassFields()) {
    if (!ref) continue;
    points += ref->GetAllPoint();
    ++count;
  }
  Say("level " + std::to_string(SceneList::ActiveIndex()) + " loaded: " + std::to_string(count) +
      (count == 1 ? " field, " : " fields, ") + Grouped(points) + " points");
  // A key restored from the save was taken in an earlier run of this level.
  if (const Character* vehicle = Get<Character>(); vehicle && vehicle->findKey) {
    keyTakenSeen_ = keyDropSeen_ = true;
    Say("carrying the key taken before the restart");
  }
}

const std::vector<Ref<GrassDrawer>>& Autopilot::GrassFields() {
  bool anyLeft = false;
  for (const auto& f : fields_) anyLeft |= static_cast<bool>(f);
  if (!anyLeft) {
    fields_.clear();
    for (GrassDrawer* field : GetWorld().FindAll<GrassDrawer>(true)) fields_.emplace_back(*field);
  }
  return fields_;
}

const std::vector<Ref<Conteiner>>& Autopilot::Containers() {
  LookUpOnce(GetWorld(), containers_, containersFound_);
  return containers_;
}

const std::vector<Ref<LevelUpper>>& Autopilot::Stations() {
  LookUpOnce(GetWorld(), stations_, stationsFound_);
  return stations_;
}

bool Autopilot::ChooseTarget() {
  Vector3 here = Owner().Position();
  hasTarget_ = false;
  // Grass the vehicle is strong enough for (or, once none is left, the weakest there is);
  // of those fields the one with the most money left in it for the way there, so a field
  // mown down to scattered tufts gives way to a fresh one. Inside it, the nearest of a few
  // random uncut points.
  const Character* vehicle = Get<Character>();
  int strongEnough = vehicle ? vehicle->levelCharacter : 1;
  int weakest = 1 << 30;
  for (const Ref<GrassDrawer>& ref : GrassFields()) {
    GrassDrawer* field = ref.Get();
    if (field && field->Owner().ActiveInHierarchy() && !field->IsBeingDestroyed() && field->number > 0)
      weakest = std::min(weakest, field->levelGrass);
  }
  int maxLevel = std::max(strongEnough, weakest);
  float bestScore = -1;
  bool runUp = false;
  Vector3 forward = Owner().Forward();
  forward = Vector3(forward.x, 0, forward.z).Normalized();
  for (const Ref<GrassDrawer>& ref : GrassFields()) {
    GrassDrawer* field = ref.Get();
    // What a scene-wide search of active fields would have found, in the same order.
    if (!field || !field->Owner().ActiveInHierarchy() || field->IsBeingDestroyed()) continue;
    if (field->number == 0 || field->levelGrass > maxLevel) continue;
    // The cutter runs ahead of the body and the body turns slower than it changes course:
    // a tuft near the vehicle but not ahead of it is driven over, not cut. The nearest one
    // ahead or farther out is taken; only when there is none, that tuft, from a run-up.
    float nearest = 1e30f, nearestFar = 1e30f;
    Vector3 pick, pickFar;
    for (int i = 0; i < samples; ++i) {
      auto p = field->GetRandomPos();
      if (!p) break;
      if (GivenUp(*p)) continue;
      float d = (Vector3(p->x, 0, p->z) - Vector3(here.x, 0, here.z)).SqrMagnitude();
      if (d < nearest) {
        nearest = d;
        pick = *p;
      }
      Vector3 to(p->x - here.x, 0, p->z - here.z);
      bool ahead = Vector3::Dot(to, forward) > kAheadCos * std::sqrt(d);
      if ((ahead || d >= kTooNear * kTooNear) && d < nearestFar) {
        nearestFar = d;
        pickFar = *p;
      }
    }
    if (nearest >= 1e30f) continue;
    bool tooNear = nearestFar >= 1e30f;
    if (!tooNear) {
      nearest = nearestFar;
      pick = pickFar;
    }
    float score = static_cast<float>(field->number) * static_cast<float>(std::max(field->levelGrass, 1)) /
                  (std::sqrt(nearest) + kReachBias);
    if (score > bestScore) {
      bestScore = score;
      target_ = pick;
      hasTarget_ = true;
      runUp = tooNear;
    }
  }
  if (hasTarget_ && runUp) {
    Vector3 away(here.x - target_.x, 0, here.z - target_.z);
    if (away.SqrMagnitude() < 1e-6f) away = Owner().Forward() * -1.0f;
    away = Vector3(away.x, 0, away.z).Normalized();
    target_ = here + away * kRunUp;
  }
  sinceChoice_ = 0;
  return hasTarget_;
}

bool Autopilot::MenuOpen() const {
  return UIManager::instance && UIManager::instance->upgradePanel &&
         UIManager::instance->upgradePanel->ActiveInHierarchy();
}

int Autopilot::Balance() const { return UIManager::instance ? UIManager::instance->countMoney : 0; }

int Autopilot::BagPieces() const {
  const Character* vehicle = Get<Character>();
  return vehicle && vehicle->takerLoot ? static_cast<int>(vehicle->takerLoot->listObjects.size()) : 0;
}

void Autopilot::SteerTo(Vector3 to, const SceneObject* goal) {
  Vector3 here = Owner().Position();
  // Only what the vehicle's body would run into; loot on the ground is collected, not avoided.
  uint32_t mask = 0;
  for (int layer = 0; layer < Layers::kCount; ++layer)
    if (layer != Layers::kLoot && layer != Layers::kGrass && Physics::LayersCollide(Owner().Layer(), layer))
      mask |= 1u << layer;
  Vector3 d = ClearHeading(here, to, goal, mask, &avoidSide_);
  if (d.SqrMagnitude() < 1e-8f) {
    joystick->Release();
    return;
  }
  float cameraYaw = 0;
  if (Camera* cam = Camera::MainCamera()) cameraYaw = cam->Owner().EulerAngles().y;
  // The vehicle turns the stick's direction by the camera's yaw; undo that here.
  float a = std::atan2(d.x, d.z) - cameraYaw * Mathf::kDeg2Rad;
  joystick->Hold({std::sin(a), std::cos(a)});
}

void Autopilot::Say(const std::string& text) const {
  char at[32];
  std::snprintf(at, sizeof at, "autopilot %.1f s: ", static_cast<double>(Time::SinceStart()));
  Log::Info(at + text);
}

void Autopilot::StartTask(Task task) {
  task_ = task;
  taskTime_ = 0;
  arrived_ = false;
  retreating_ = false;
  shopWait_ = 0;
  hasTarget_ = false;
  balanceAtStart_ = Balance();
  piecesAtStart_ = BagPieces();
  soldPieces_ = -1;
}

void Autopilot::OnUpdate() {
  if (!engaged_ || !joystick) return;
  Watch();
  float dt = Time::DeltaTime();
  taskTime_ += dt;
  if (stationCooldown_ > 0) stationCooldown_ -= dt;
  // Whatever brought the vehicle into a station, an open menu is shopped and closed.
  if (MenuOpen() && task_ != Task::Shop) {
    Say("parked, upgrade menu open, balance " + Grouped(Balance()));
    StartTask(Task::Shop);
  }
  switch (task_) {
    case Task::Mow:
      Mow();
      break;
    case Task::Sell:
      Sell();
      break;
    case Task::Upgrade:
      GoUpgrade();
      break;
    case Task::Shop:
      Shop();
      break;
    case Task::Vegetable:
      CutVegetable();
      break;
    case Task::Key:
      FetchKey();
      break;
    case Task::Wall:
      BreakWall();
      break;
    case Task::Gate:
      GoThroughGate();
      break;
    case Task::Exit:
      GoToExit();
      break;
  }
  WatchProgress(dt);
}

bool Autopilot::GivenUp(Vector3 at) const {
  float now = Time::SinceStart();
  for (const GiveUp& g : givenUp_)
    if (g.until > now && FlatDistance(g.at, at) < 1) return true;
  return false;
}

void Autopilot::WatchProgress(float dt) {
  const Character* vehicle = Get<Character>();
  long long uncut = 0;
  for (const Ref<GrassDrawer>& ref : GrassFields())
    if (ref) uncut += ref->number;
  bool key = vehicle && vehicle->findKey;
  bool progress = Balance() != watchBalance_ || BagPieces() != watchBag_ || uncut != watchUncut_ ||
                  key != watchKey_ || (vehicle && vehicle->lockMove) || MenuOpen();
  watchBalance_ = Balance();
  watchBag_ = BagPieces();
  watchUncut_ = uncut;
  watchKey_ = key;
  Vector3 goal;
  std::string name;
  bool hasGoal = Goal(&goal, &name);
  if (hasGoal) {
    float d = FlatDistance(Owner().Position(), goal);
    if (!watchHasGoal_ || FlatDistance(goal, watchGoal_) > 1) {
      // A new goal: progress toward it is counted from here.
      watchGoal_ = goal;
      watchBest_ = d;
    } else if (task_ != Task::Mow && d < watchBest_ - kProgressMetres) {
      // Mowing picks a new spot every few seconds and may drive round an obstacle toward
      // each: only its cut counts there.
      watchBest_ = d;
      progress = true;
    }
  }
  watchHasGoal_ = hasGoal;
  if (progress) {
    stuckFor_ = 0;
    return;
  }
  stuckFor_ += dt;
  if (stuckFor_ < stuckSeconds) return;
  stuckFor_ = 0;
  float now = Time::SinceStart();
  givenUp_.erase(std::remove_if(givenUp_.begin(), givenUp_.end(), [now](const GiveUp& g) { return g.until <= now; }),
                 givenUp_.end());
  if (hasGoal) givenUp_.push_back({goal, now + giveUpSeconds});
  char took[32];
  std::snprintf(took, sizeof took, "%.0f", static_cast<double>(stuckSeconds));
  Say("no progress for " + std::string(took) + " s at " + Place(Owner().Position()) + " while " + name + "; " +
      (hasGoal ? "giving that goal up for a while" : "starting over"));
  if (task_ == Task::Upgrade) stationCooldown_ = kStationCooldown;
  StartTask(Task::Mow);
  watchHasGoal_ = false;
}

bool Autopilot::Goal(Vector3* at, std::string* name) const {
  switch (task_) {
    case Task::Mow:
      *name = "mowing";
      if (!hasTarget_) return false;
      *at = target_;
      *name = "mowing toward " + Place(target_);
      return true;
    case Task::Sell:
      *at = place_;
      *name = (retreating_ ? "backing off " : "driving to ") + placeName_;
      // Backing off moves away from the container: no nearer goal to count.
      return !retreating_;
    case Task::Upgrade:
      *at = place_;
      *name = "driving to " + placeName_;
      return true;
    case Task::Shop:
      *name = "shopping";
      return false;
    default:
      return LevelGoal(at, name);
  }
}

void Autopilot::Mow() {
  if (TakeOver()) return;
  Vector3 here = Owner().Position();
  // A filling meter (or car mode running) is worth more than a trip to the container:
  // mow on toward car mode and sell afterwards, unless the bag grew too heavy to wait.
  const Character* self = Get<Character>();
  bool meterRising = self && (self->IsBoosted() || self->currentBoost >= holdSaleAtBoost) &&
                     BagPieces() < holdSaleUpToPieces;
  if (!meterRising && BagPieces() >= sellAtPieces) {
    if (Conteiner* container = Nearest(Containers(), here, [this](Vector3 p) { return GivenUp(p); })) {
      const Character* vehicle = Get<Character>();
      int value = vehicle && vehicle->takerLoot ? vehicle->takerLoot->TakeCountMoney() : 0;
      StartTask(Task::Sell);
      place_ = container->Owner().Position();
      placeName_ = container->Owner().Name();
      Say("bag full (" + std::to_string(piecesAtStart_) + " pieces worth " + Grouped(value) + "): driving to " +
          placeName_);
      Sell();
      return;
    }
  }
  int price = 0;
  if (!meterRising && stationCooldown_ <= 0 && UIManager::instance && CheapestLine(*UIManager::instance, &price) >= 0 &&
      Balance() >= price) {
    if (LevelUpper* station = Nearest(Stations(), here, [this](Vector3 p) { return GivenUp(p); })) {
      StartTask(Task::Upgrade);
      place_ = station->Owner().Position();
      placeName_ = station->Owner().Name();
      Say("balance " + Grouped(Balance()) + " pays for an upgrade (" + Grouped(price) + "): driving to " +
          placeName_);
      GoUpgrade();
      return;
    }
  }
  sinceChoice_ += Time::DeltaTime();
  Vector3 to = Vector3(target_.x - here.x, 0, target_.z - here.z);
  if (!hasTarget_ || to.Magnitude() < arriveDistance || sinceChoice_ > retargetSeconds) {
    if (!ChooseTarget()) {
      if (!allCutSaid_) Say("no uncut grass left");
      allCutSaid_ = true;
      joystick->Release();
      return;
    }
  }
  SteerTo(target_);
}

void Autopilot::Sell() {
  Vector3 here = Owner().Position();
  if (retreating_) {
    // Out of the trigger and back in: the container sells on entry only.
    if (FlatDistance(here, place_) < kNearContainer + 1) {
      Vector3 away = here + (here - place_);
      SteerTo(away);
      return;
    }
    retreating_ = false;
    arrived_ = false;
  }
  if (!arrived_) {
    float d = FlatDistance(here, place_);
    // Counted from just outside the trigger: what was sold or picked up on the way before
    // is not this sale.
    if (d > kNearContainer) {
      balanceAtStart_ = Balance();
      piecesAtStart_ = BagPieces();
      soldPieces_ = -1;
    }
    if (d > kAtContainer) {
      TrackSale();
      Conteiner* container = Nearest(Containers(), place_, [](Vector3) { return false; });
      SteerTo(place_, container ? &container->Owner() : nullptr);
      return;
    }
    arrived_ = true;
    taskTime_ = 0;
  }
  joystick->Release();
  TrackSale();
  if (taskTime_ < kSaleSeconds) return;
  int earned = Balance() - balanceAtStart_;
  if (soldPieces_ < 0 && BagPieces() > 0) {
    // Already inside when the bag filled up: nothing was sold. Drive out and in again.
    Say(placeName_ + " sold nothing; backing off to drive in again");
    retreating_ = true;
    return;
  }
  soldPieces_ = std::max(soldPieces_, 0);
  Say("sold " + std::to_string(soldPieces_) + " pieces at " + placeName_ + " for " + Grouped(earned) +
      "; balance " + Grouped(Balance()));
  StartTask(Task::Mow);
}

void Autopilot::TrackSale() {
  // The container takes the whole bag in one frame; pieces still flying in only add.
  int n = BagPieces();
  if (soldPieces_ < 0 && n < piecesAtStart_) soldPieces_ = piecesAtStart_ - n;
  piecesAtStart_ = n;
}

void Autopilot::GoUpgrade() {
  if (!arrived_) {
    if (FlatDistance(Owner().Position(), place_) > kAtStation) {
      SteerTo(place_);
      return;
    }
    arrived_ = true;
    taskTime_ = 0;
  }
  // Stand still on the pad: the station parks the vehicle and opens its menu.
  joystick->Release();
  if (taskTime_ > kParkSeconds) {
    Say(placeName_ + " did not open its menu; mowing on");
    stationCooldown_ = kStationCooldown;
    StartTask(Task::Mow);
  }
}

void Autopilot::Shop() {
  joystick->Release();
  UIManager* ui = UIManager::instance.Get();
  if (!ui || !MenuOpen()) {
    StartTask(Task::Mow);
    return;
  }
  shopWait_ += Time::DeltaTime();
  if (shopWait_ < buyPause) return;
  shopWait_ = 0;
  int price = 0;
  int line = CheapestLine(*ui, &price);
  if (line >= 0 && ui->countMoney >= price) {
    // The buy button of that line, pressed.
    ui->OnBtnUpgrade(line);
    Say(std::string("bought ") + LineName(line) + " level " + std::to_string(Level(*ui, line)) + " for " +
        Grouped(price) + "; balance " + Grouped(ui->countMoney));
    return;
  }
  ui->OnClickBtnClose();
  Say("upgrade menu closed, balance " + Grouped(ui->countMoney) + "; driving out to mow");
  StartTask(Task::Mow);
}
