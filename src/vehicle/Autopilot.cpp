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
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneList.h"
#include "ui/UIManager.h"
#include "ui/UpgradeLines.h"
#include "vehicle/Character.h"
#include "vehicle/LevelUpper.h"
#include "world/Conteiner.h"
#include "world/TakerLoot.h"

using namespace platform;

namespace {

// The vehicle stops this far inside the edge of a container's trigger (ContainerReach):
// in it for sure, and with the template's trigger clear of the bin's walls.
constexpr float kTriggerMargin = 0.3f;
// Close enough to a station's centre that the vehicle stays in its trigger while parking.
constexpr float kAtStation = 0.6f;
// The container empties the bag kSaleDelay after the entry; its pieces land within a
// second of that, and this leaves time to spare.
constexpr float kSaleSeconds = Conteiner::kSaleDelay + 1.4f;
// A station parks the vehicle and opens its menu kParkDelay + kMenuDelay after the
// entry; standing on its pad 3 s longer than that, it will not.
constexpr float kParkSeconds = LevelUpper::kParkDelay + LevelUpper::kMenuDelay + 3;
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

// Of the level's objects of type T, the Alive one nearest to `here` that `skip` leaves.
template <class T, class Skip>
T* Nearest(const std::vector<Ref<T>>& all, Vector3 here, Skip skip) {
  T* best = nullptr;
  float bestDistance = 1e30f;
  for (const Ref<T>& ref : all) {
    T* item = ref.Get();
    if (!Autopilot::Alive(item) || skip(*item)) continue;
    float d = FlatDistance(item->Owner().Position(), here);
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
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
  return btnIndex >= 0 && btnIndex < kUpgradeLineCount ? kUpgradeLines[btnIndex].name : "?";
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
  int best = -1;
  int bestPrice = 0;
  for (int line = 0; line < kUpgradeLineCount; ++line) {
    // A press at the top takes its price and raises nothing, and one that reads "MAX"
    // shows nothing to buy: pressed, either would be pressed forever.
    const UIManager::UpgradeStep step = ui.NextStep(line);
    if (!step.sells || !step.raises || step.ReadsMax()) continue;
    if (best < 0 || step.price < bestPrice) {
      best = line;
      bestPrice = step.price;
    }
  }
  if (price) *price = bestPrice;
  return best;
}

bool Autopilot::ContainerReach(const Conteiner& container, float* inside, float* beyond) {
  // Taken at the container's own position, as its template centres it there.
  for (const BoxCollider* box : container.Owner().GetAll<BoxCollider>()) {
    if (!box->isTrigger) continue;
    const Vector3 half = box->ScaledShape(container.Owner().LossyScale()).halfExtents;
    // Either way the container is turned, the trigger reaches at least its shorter
    // half-width from the centre, and at most to its corners.
    *inside = std::min(half.x, half.z) - kTriggerMargin;
    *beyond = std::ceil(std::sqrt(half.x * half.x + half.z * half.z) * 10) / 10;  // up to a tenth
    return true;
  }
  return false;
}

bool Autopilot::Alive(const Behaviour* b) { return b && b->Owner().ActiveInHierarchy() && !b->IsBeingDestroyed(); }

bool Autopilot::Alive(const SceneObject* o) { return o && o->ActiveInHierarchy() && !o->IsBeingDestroyed(); }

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
  for (const Ref<GrassDrawer>& ref : fields_.In(GetWorld())) {
    if (!ref) continue;
    points += ref->GetAllPoint();
    ++count;
  }
  Say("level " + std::to_string(SceneList::ActiveIndex()) + " loaded: " + std::to_string(count) +
      (count == 1 ? " field, " : " fields, ") + Grouped(points) + " points");
  // A key restored from the save was taken in an earlier run of this level.
  if (const Character* vehicle = Get<Character>(); vehicle && vehicle->findKey) {
    told_.keyTaken = told_.keyDropped = true;
    Say("carrying the key taken before the restart");
  }
}

bool Autopilot::ChooseTarget() {
  Vector3 here = Owner().Position();
  goal_.placed = false;
  // Grass the vehicle is strong enough for (or, once none is left, the weakest there is);
  // of those fields the one with the most money left in it for the way there, so a field
  // mown down to scattered tufts gives way to a fresh one. Inside it, the nearest of a few
  // random uncut points.
  const Character* vehicle = Get<Character>();
  int strongEnough = vehicle ? vehicle->levelCharacter : 1;
  int weakest = 1 << 30;
  const std::vector<Ref<GrassDrawer>>& fields = fields_.In(GetWorld());
  for (const Ref<GrassDrawer>& ref : fields) {
    GrassDrawer* field = ref.Get();
    if (Alive(field) && field->number > 0) weakest = std::min(weakest, field->levelGrass);
  }
  int maxLevel = std::max(strongEnough, weakest);
  float bestScore = -1;
  bool runUp = false;
  Vector3 forward = Owner().Forward();
  forward = Vector3(forward.x, 0, forward.z).Normalized();
  for (const Ref<GrassDrawer>& ref : fields) {
    GrassDrawer* field = ref.Get();
    if (!Alive(field) || field->number == 0 || field->levelGrass > maxLevel) continue;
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
      goal_.at = pick;
      goal_.placed = true;
      runUp = tooNear;
    }
  }
  if (goal_.placed && runUp) {
    Vector3 away(here.x - goal_.at.x, 0, here.z - goal_.at.z);
    if (away.SqrMagnitude() < 1e-6f) away = Owner().Forward() * -1.0f;
    away = Vector3(away.x, 0, away.z).Normalized();
    goal_.at = here + away * kRunUp;
  }
  goal_.sinceChoice = 0;
  return goal_.placed;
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
  goal_ = Goal{};
  goal_.task = task;
  goal_.balanceAtStart = Balance();
  goal_.bagAtStart = BagPieces();
}

void Autopilot::OnUpdate() {
  if (!engaged_ || !joystick) return;
  Watch();
  float dt = Time::DeltaTime();
  goal_.seconds += dt;
  if (stationCooldown_ > 0) stationCooldown_ -= dt;
  // Whatever brought the vehicle into a station, an open menu is shopped and closed.
  if (MenuOpen() && goal_.task != Task::Shop) {
    Say("parked, upgrade menu open, balance " + Grouped(Balance()));
    StartTask(Task::Shop);
  }
  switch (goal_.task) {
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
  for (const GivenUpPlace& g : givenUp_)
    if (g.until > now && FlatDistance(g.at, at) < 1) return true;
  return false;
}

void Autopilot::GiveUp(Vector3 at) { givenUp_.push_back({at, Time::SinceStart() + giveUpSeconds}); }

void Autopilot::WatchProgress(float dt) {
  const Character* vehicle = Get<Character>();
  long long uncut = 0;
  for (const Ref<GrassDrawer>& ref : fields_.In(GetWorld()))
    if (ref) uncut += ref->number;
  bool key = vehicle && vehicle->findKey;
  bool progress = Balance() != watch_.balance || BagPieces() != watch_.bag || uncut != watch_.uncut ||
                  key != watch_.key || (vehicle && vehicle->lockMove) || MenuOpen();
  watch_.balance = Balance();
  watch_.bag = BagPieces();
  watch_.uncut = uncut;
  watch_.key = key;
  Vector3 goal;
  std::string name;
  bool hasGoal = Locate(&goal, &name);
  if (hasGoal) {
    float d = FlatDistance(Owner().Position(), goal);
    if (!watch_.hasGoal || FlatDistance(goal, watch_.goal) > 1) {
      // A new goal: progress toward it is counted from here.
      watch_.goal = goal;
      watch_.best = d;
    } else if (goal_.task != Task::Mow && d < watch_.best - kProgressMetres) {
      // Mowing picks a new spot every few seconds and may drive round an obstacle toward
      // each: only its cut counts there.
      watch_.best = d;
      progress = true;
    }
  }
  watch_.hasGoal = hasGoal;
  if (progress) {
    watch_.stuckFor = 0;
    return;
  }
  watch_.stuckFor += dt;
  if (watch_.stuckFor < stuckSeconds) return;
  watch_.stuckFor = 0;
  float now = Time::SinceStart();
  givenUp_.erase(std::remove_if(givenUp_.begin(), givenUp_.end(),
                                [now](const GivenUpPlace& g) { return g.until <= now; }),
                 givenUp_.end());
  if (hasGoal) GiveUp(goal);
  char took[32];
  std::snprintf(took, sizeof took, "%.0f", static_cast<double>(stuckSeconds));
  Say("no progress for " + std::string(took) + " s at " + Place(Owner().Position()) + " while " + name + "; " +
      (hasGoal ? "giving that goal up for a while" : "starting over"));
  if (goal_.task == Task::Upgrade) stationCooldown_ = kStationCooldown;
  StartTask(Task::Mow);
  watch_.hasGoal = false;
}

bool Autopilot::Locate(Vector3* at, std::string* name) const {
  switch (goal_.task) {
    case Task::Mow:
      *name = "mowing";
      if (!goal_.placed) return false;
      *at = goal_.at;
      *name = "mowing toward " + Place(goal_.at);
      return true;
    case Task::Sell: {
      const bool backingOff = goal_.stage == Goal::Stage::BackOff;
      *at = goal_.at;
      *name = (backingOff ? "backing off " : "driving to ") + goal_.name;
      // Backing off moves away from the container: no nearer goal to count.
      return !backingOff;
    }
    case Task::Upgrade:
      *at = goal_.at;
      *name = "driving to " + goal_.name;
      return true;
    case Task::Shop:
      *name = "shopping";
      return false;
    default:
      return LocateLevelGoal(at, name);
  }
}

LevelUpper* Autopilot::StationToVisit(int* price) {
  const Character* self = Get<Character>();
  // The station ignores a vehicle in car mode.
  if ((self && self->IsBoosted()) || stationCooldown_ > 0 || !UIManager::instance) return nullptr;
  if (CheapestLine(*UIManager::instance, price) < 0 || Balance() < *price) return nullptr;
  return Nearest(stations_.In(GetWorld()), Owner().Position(),
                 [this](const LevelUpper& s) { return GivenUp(s.Owner().Position()); });
}

void Autopilot::Mow() {
  Vector3 here = Owner().Position();
  const Character* self = Get<Character>();
  // The balance is spent whenever it pays for an upgrade, so that a visit buys what a
  // sale or two brought in (with the key carried the way out waits for it, TakeOver).
  auto goUpgrade = [&] {
    int price = 0;
    LevelUpper* station = StationToVisit(&price);
    if (!station) return false;
    StartTask(Task::Upgrade);
    goal_.at = station->Owner().Position();
    goal_.placed = true;
    goal_.object = station->Owner();
    goal_.name = station->Owner().Name();
    Say("balance " + Grouped(Balance()) + " pays for an upgrade (" + Grouped(price) + "): driving to " + goal_.name);
    GoUpgrade();
    return true;
  };
  if (TakeOver()) return;
  // A filling meter (or car mode running) is worth more than a trip to the container:
  // mow on toward car mode and sell afterwards, unless the bag grew too heavy to wait.
  bool meterRising = self && (self->IsBoosted() || self->currentBoost >= holdSaleAtBoost) &&
                     BagPieces() < holdSaleUpToPieces;
  if (!meterRising && BagPieces() >= sellAtPieces) {
    auto skip = [this](const Conteiner& c) {
      float inside = 0, beyond = 0;
      return GivenUp(c.Owner().Position()) || !ContainerReach(c, &inside, &beyond);
    };
    if (Conteiner* container = Nearest(containers_.In(GetWorld()), here, skip)) {
      const Character* vehicle = Get<Character>();
      int value = vehicle && vehicle->takerLoot ? vehicle->takerLoot->TakeCountMoney() : 0;
      StartTask(Task::Sell);
      goal_.at = container->Owner().Position();
      goal_.placed = true;
      goal_.object = container->Owner();
      goal_.name = container->Owner().Name();
      ContainerReach(*container, &goal_.inside, &goal_.beyond);
      Say("bag full (" + std::to_string(goal_.bagAtStart) + " pieces worth " + Grouped(value) + "): driving to " +
          goal_.name);
      Sell();
      return;
    }
  }
  if (goUpgrade()) return;
  goal_.sinceChoice += Time::DeltaTime();
  Vector3 to = Vector3(goal_.at.x - here.x, 0, goal_.at.z - here.z);
  if (!goal_.placed || to.Magnitude() < arriveDistance || goal_.sinceChoice > retargetSeconds) {
    if (!ChooseTarget()) {
      if (!told_.allCut) Say("no uncut grass left");
      told_.allCut = true;
      joystick->Release();
      return;
    }
  }
  SteerTo(goal_.at);
}

void Autopilot::Sell() {
  Vector3 here = Owner().Position();
  if (goal_.stage == Goal::Stage::BackOff) {
    // Out of the trigger and back in: the container sells on entry only.
    if (FlatDistance(here, goal_.at) < goal_.beyond + 1) {
      Vector3 away = here + (here - goal_.at);
      SteerTo(away);
      return;
    }
    goal_.stage = Goal::Stage::Approach;
  }
  if (goal_.stage == Goal::Stage::Approach) {
    float d = FlatDistance(here, goal_.at);
    // Counted from just outside the trigger: what was sold or picked up on the way before
    // is not this sale.
    if (d > goal_.beyond) {
      goal_.balanceAtStart = Balance();
      goal_.bagAtStart = BagPieces();
      goal_.sold = -1;
    }
    if (d > goal_.inside) {
      TrackSale();
      SteerTo(goal_.at, goal_.object.Get());
      return;
    }
    goal_.stage = Goal::Stage::There;
    goal_.seconds = 0;
  }
  joystick->Release();
  TrackSale();
  if (goal_.seconds < kSaleSeconds) return;
  int earned = Balance() - goal_.balanceAtStart;
  if (goal_.sold < 0 && BagPieces() > 0) {
    // Already inside when the bag filled up: nothing was sold. Drive out and in again.
    Say(goal_.name + " sold nothing; backing off to drive in again");
    goal_.stage = Goal::Stage::BackOff;
    return;
  }
  goal_.sold = std::max(goal_.sold, 0);
  Say("sold " + std::to_string(goal_.sold) + " pieces at " + goal_.name + " for " + Grouped(earned) +
      "; balance " + Grouped(Balance()));
  StartTask(Task::Mow);
}

void Autopilot::TrackSale() {
  // The container takes the whole bag in one frame; pieces still flying in only add.
  int n = BagPieces();
  if (goal_.sold < 0 && n < goal_.bagAtStart) goal_.sold = goal_.bagAtStart - n;
  goal_.bagAtStart = n;
}

void Autopilot::GoUpgrade() {
  if (goal_.stage == Goal::Stage::Approach) {
    if (FlatDistance(Owner().Position(), goal_.at) > kAtStation) {
      SteerTo(goal_.at);
      return;
    }
    goal_.stage = Goal::Stage::There;
    goal_.seconds = 0;
  }
  // Stand still on the pad: the station parks the vehicle and opens its menu.
  joystick->Release();
  if (goal_.seconds > kParkSeconds) {
    Say(goal_.name + " did not open its menu; mowing on");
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
  goal_.waited += Time::DeltaTime();
  if (goal_.waited < buyPause) return;
  goal_.waited = 0;
  int price = 0;
  int line = CheapestLine(*ui, &price);
  if (line >= 0 && ui->countMoney >= price) {
    // The buy button of that line, pressed.
    ui->OnBtnUpgrade(line);
    const std::string level = std::to_string(ui->LineLevel(line));
    Say(std::string("bought ") + LineName(line) + " level " + level + " for " + Grouped(price) + "; balance " +
        Grouped(ui->countMoney));
    goal_.bought += 1;
    goal_.boughtLines += (goal_.boughtLines.empty() ? "" : ", ") + std::string(LineName(line)) + " " + level;
    return;
  }
  ui->OnClickBtnClose();
  // One line per visit with what it bought, so that a run's log shows how the balance
  // was spent visit by visit.
  const std::string what = goal_.bought == 0 ? std::string("nothing")
                                             : std::to_string(goal_.bought) +
                                                   (goal_.bought == 1 ? " upgrade (" : " upgrades (") +
                                                   goal_.boughtLines + ")";
  Say("upgrade menu closed after buying " + what + ", balance " + Grouped(ui->countMoney) + "; driving out to mow");
  StartTask(Task::Mow);
}
