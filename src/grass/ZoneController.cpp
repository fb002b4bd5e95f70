#include "grass/ZoneController.h"

#include <cmath>

#include "grass/GrassDrawer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/Spawn.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"

using namespace platform;

void ZoneController::Describe(Fields& f) {
  f.Field("grasses", grasses);
  f.Field("totalCountNum", totalCountNum);
  f.Field("keyPrefab", keyPrefab);
  f.Field("finalyPersent", finalyPersent);
  f.Field("countNeedFinaly", countNeedFinaly);
  f.Field("keyCreated", keyCreated);
}

int ZoneController::CountNeedFinaly(float finalyPersent, int total) {
  // Kept in floats on purpose: 60 % of 100 points is 60.000004 here, so 61 points must be
  // cut and the key is due at 39 uncut, not 40.
  const float share = finalyPersent / 100.0f;
  const float q = share * static_cast<float>(total);
  const int need = total - static_cast<int>(std::ceil(q));
  return need < 0 ? 0 : need;
}

void ZoneController::OnStart() {
  character_ = Get<Character>();
  keyCreated = CarriesKey();
  grasses.clear();
  for (GrassDrawer* field : GetWorld().FindAll<GrassDrawer>()) grasses.emplace_back(field);
  for (const auto& field : grasses) totalCountNum += field->GetAllPoint();
  countNeedFinaly = CountNeedFinaly(finalyPersent, totalCountNum);
  // With no point in the scene the threshold 0 is met at once, and there is no grass to
  // lay a key on: such a scene drops none rather than one nobody earned.
  nothingToCut_ = totalCountNum <= 0;
  if (UIManager::instance) UIManager::instance->SetUpLevelProgress(totalCountNum);
}

bool ZoneController::CarriesKey() const { return character_ && character_->findKey; }

void ZoneController::OnPhysicsStep() {
  int uncut = 0;
  for (const auto& ref : grasses)
    if (GrassDrawer* field = ref.Get()) uncut += field->number;
  totalCountNum = uncut;
  // The vehicle is asked every step, not only on the first frame: a key it picked up
  // elsewhere in the scene is the one key the level needs.
  if (countNeedFinaly >= totalCountNum && !keyCreated && !nothingToCut_ && !CarriesKey()) GenerateKey();
  if (UIManager::instance) UIManager::instance->UpdateLevelProgress(totalCountNum);
}

void ZoneController::GenerateKey() {
  keyCreated = true;
  GrassDrawer* chosen = nullptr;
  for (const auto& ref : grasses) {
    GrassDrawer* field = ref.Get();
    if (field && (!chosen || field->number > chosen->number)) chosen = field;
  }
  if (!chosen) return;
  if (!keyPrefab) {
    Log::Error("zone controller " + Owner().Path() + ": no key template to drop");
    return;
  }
  // A field cut to the last point (a share of 100) has no uncut point left: the key then
  // lies at the field's own position, so a key that is due always drops.
  Vector3 at = chosen->GetRandomPos().value_or(chosen->Owner().Position());
  Spawn(keyPrefab, at + keyPrefab->Position(), keyPrefab->Rotation());
}

GrassDrawer* ZoneController::MaxLevelGrass() const {
  GrassDrawer* best = nullptr;
  for (const auto& ref : grasses) {
    GrassDrawer* field = ref.Get();
    if (field && (!best || field->levelGrass > best->levelGrass)) best = field;
  }
  return best;
}
