/*
 * Turns the trigger events of the vehicle's cutting volume into grass cuts and item pickups.
 * Entering a field adds it to drawers, staying in grass cuts the listed fields at the volume's
 * position, and leaving removes the field. The static events pass on those of GrassDrawer, so
 * listeners need not know the fields. StartBoost changes the cut size, and MaxLevelGrass picks
 * from the same list.
 */
#include "grass/Cutter.h"

#include "Tags.h"
#include "grass/GrassDrawer.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Shader.h"
#include "vehicle/Character.h"
#include "world/Items.h"

using namespace platform;

GameEvent Cutter::OnStartGrassCut;
GameEvent Cutter::OnEndGrassCut;

void Cutter::Describe(Fields& f) {
  f.Field("hitMask", hitMask);
  f.Field("cutSize", cutSize);
  f.Field("drag", drag);
  f.Field("radishBoost", radishBoost);
}

void Cutter::OnCreate() { startPos = Owner().LocalPosition(); }

void Cutter::OnStart() {
  // The relays are owned by this volume: once it is destroyed with its scene the static
  // events never call it again.
  GrassDrawer::OnStartGrassCut.Subscribe(*this, [] { OnStartGrassCut.Raise(); });
  GrassDrawer::OnEndGrassCut.Subscribe(*this, [] { OnEndGrassCut.Raise(); });
  // Gives shaders a position before the first grass contact; afterwards it is refreshed only while
  // the volume stays in grass.
  PublishPosition();
  character = Owner().FindInParents<Character>();
}

void Cutter::PublishPosition() const {
  Vector3 p = Owner().Position();
  Shader::SetGlobalVector("_PositionMoving", Vector4(p.x, p.y, p.z, 0));
}

void Cutter::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.Owner();
  if (o.Layer() == Tags::kGrassLayer)
    if (auto* field = o.Get<GrassDrawer>()) drawers.emplace_back(field);
  if (o.CompareTag(Tags::kItem)) {
    // The box is switched off before the pickup starts, so the item does not trigger a second
    // time.
    if (auto* box = o.Get<BoxCollider>()) box->SetEnabled(false);
    auto* item = o.Get<Items>();
    if (item) item->StartTake();
    if (item && item->type == ItemType::KEY && character) character->findKey = true;
    Log::Info("Take loot");
  }
}

void Cutter::OnTriggerStay(Collider& other) {
  if (other.Owner().Layer() != Tags::kGrassLayer) return;
  Vector3 position = Owner().Position();
  // By index: a field's cut may spawn objects, never change this list.
  for (size_t i = 0; i < drawers.size(); ++i)
    if (GrassDrawer* field = drawers[i].Get()) field->Cutter(position, cutSize);
  PublishPosition();
}

void Cutter::OnTriggerLeave(Collider& other) {
  SceneObject& o = other.Owner();
  if (o.Layer() != Tags::kGrassLayer) return;
  auto* field = o.Get<GrassDrawer>();
  if (!field) return;
  for (auto it = drawers.begin(); it != drawers.end(); ++it) {
    if (it->Get() == field) {
      drawers.erase(it);
      // The erase invalidates the iterator, so the loop must end here.
      break;
    }
  }
  OnEndGrassCut.Raise();
}

// The size follows value whether a boost starts or ends, so the caller must pass the fitting value
// both times: radishBoost 2 with value 1.5 gives 3. The capsule gets the same radius, keeping the
// trigger as wide as the cut.
void Cutter::StartBoost(bool start, float value) {
  Owner().SetLocalPosition(start ? Vector3::Zero() : startPos);
  cutSize = radishBoost * value;
  if (auto* capsule = Get<CapsuleCollider>()) capsule->radius = cutSize;
}

GrassDrawer* Cutter::MaxLevelGrass() const {
  GrassDrawer* best = nullptr;
  for (const auto& ref : drawers) {
    GrassDrawer* field = ref.Get();
    if (!field) continue;
    // The strict comparison keeps the field entered first on a tie: levels 2, 3, 3 give the first
    // 3. With no live field the result is null.
    if (!best || field->levelGrass > best->levelGrass) best = field;
  }
  return best;
}
