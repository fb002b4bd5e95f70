/*
 * Hands out copies of templates by name and reuses them by switching them on and off. The
 * InstantiateAPS forms get a copy through GetPooledItem, place it as asked and activate it last;
 * DestroyAPS only deactivates it, and that alone makes it free again, wherever it was moved.
 * `pooledItems` runs parallel to `poolingItems`, so the lists must exist before MakeCopy adds to
 * them: OnCreate or the first lookup makes them.
 */
#include "pool/PoolingSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Spawn.h"

using namespace platform;

LookedUpInstance<PoolingSystem> PoolingSystem::_instance;

void PoolingSystem::PoolingItems::Describe(Fields& f) {
  f.Field("prefab", prefab);
  f.Field("amount", amount);
}

void PoolingSystem::Describe(Fields& f) {
  f.Field("poolingItems", poolingItems);
  f.Field("defaultPoolAmount", defaultPoolAmount);
  f.Field("poolExpand", poolExpand);
  f.Field("CreateAllPrefabsOnStart", CreateAllPrefabsOnStart);
  f.Field("isf", isf);
}

PoolingSystem* PoolingSystem::Instance() { return _instance.Get(); }

void PoolingSystem::OnCreate() {
  if (!CreateAllPrefabsOnStart) return;
  MakeLists();
  for (size_t i = 0; i < poolingItems.size(); ++i) {
    // An entry without a positive amount falls back to the default: amount 0 with
    // defaultPoolAmount 10 makes 10 copies.
    int n = poolingItems[i].amount > 0 ? poolingItems[i].amount : defaultPoolAmount;
    for (int k = 0; k < n; ++k) MakeCopy(i);
  }
}

void PoolingSystem::MakeLists() {
  // One list per entry, at the same index. An entry added to `poolingItems` afterwards would have
  // no list.
  pooledItems.assign(poolingItems.size(), {});
  listsMade_ = true;
}

SceneObject& PoolingSystem::MakeCopy(size_t entry) {
  SceneObject& copy = Spawn(*poolingItems[entry].prefab.value, &Owner());
  copy.SetActive(false);
  pooledItems[entry].push_back(copy);
  return copy;
}

SceneObject* PoolingSystem::GetPooledItem(const std::string& itemType) {
  if (!listsMade_) MakeLists();
  // The first entry with the name wins; entries without a prefab are passed over.
  auto entry = std::find_if(poolingItems.begin(), poolingItems.end(), [&](const PoolingItems& item) {
    return item.prefab && item.prefab.value->Name() == itemType;
  });
  if (entry == poolingItems.end()) return nullptr;
  size_t i = static_cast<size_t>(entry - poolingItems.begin());
  auto& list = pooledItems[i];
  // A copy destroyed by other means can never be handed out again; dropping it keeps
  // the recycling count about copies that exist.
  std::erase_if(list, [](const Ref<SceneObject>& copy) { return !copy || copy->IsBeingDestroyed(); });
  // Nothing reserves the copy found: until the caller activates it, a second call returns the same
  // one.
  for (const Ref<SceneObject>& copy : list)
    if (!copy->ActiveInHierarchy()) return copy.Get();
  // Recycling starts only once the list has reached the entry's amount; below it a new copy is
  // made. With amount 3 and A, B, C all active, A is returned and the list becomes B, C, A, so B
  // is next.
  if (!poolExpand && !list.empty() && static_cast<int>(list.size()) == entry->amount) {
    // Every copy is in use: the oldest one is taken over.
    Ref<SceneObject> oldest = list.front();
    list.erase(list.begin());
    // Switched off here so that the caller gets it inactive, like a free copy, and activating it
    // is a real change.
    oldest->SetActive(false);
    list.push_back(oldest);
    return oldest.Get();
  }
  return &MakeCopy(i);
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType) {
  SceneObject* copy = GetPooledItem(itemType);
  if (copy) copy->SetActive(true);
  return copy;
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType, SceneObject* myParent) {
  SceneObject* copy = GetPooledItem(itemType);
  if (!copy) return nullptr;
  copy->SetParent(myParent);
  copy->SetActive(true);
  return copy;
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType, Vector3 itemPosition, Vector3 itemRotation) {
  return InstantiateAPS(itemType, itemPosition, Quaternion::LookRotation(itemRotation));
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType, Vector3 itemPosition,
                                           Quaternion itemRotation) {
  SceneObject* copy = GetPooledItem(itemType);
  if (!copy) return nullptr;
  // Placed while still inactive, so the copy is already in position when it becomes active.
  copy->SetPosition(itemPosition);
  copy->SetRotation(itemRotation);
  copy->SetActive(true);
  return copy;
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType, Vector2 itemPosition,
                                           Quaternion itemRotation) {
  return InstantiateAPS(itemType, Vector3{itemPosition.x, itemPosition.y, 0}, itemRotation);
}

SceneObject* PoolingSystem::InstantiateAPS(const std::string& itemType, Vector3 itemPosition,
                                           Quaternion itemRotation, SceneObject* myParent) {
  SceneObject* copy = GetPooledItem(itemType);
  if (!copy) return nullptr;
  copy->SetPosition(itemPosition);
  copy->SetRotation(itemRotation);
  copy->SetParent(myParent);
  copy->SetActive(true);
  return copy;
}

void PoolingSystem::DestroyAPS(SceneObject* myObject) {
  if (myObject) myObject->SetActive(false);
}

void PoolingSystem::DestroyAPS(SceneObject* myObject, float mytime) {
  if (!myObject) return;
  PoolingSystem* pool = Instance();
  if (mytime < 0 || !pool) {
    DestroyAPS(myObject);
    return;
  }
  // Held by a Ref instead of a raw pointer, because the object may be destroyed during the wait.
  Ref<SceneObject> target(myObject);
  pool->CallLater(mytime, [target] { DestroyAPS(target.Get()); });
}

void PoolingSystem::PlayEffect(SceneObject* particleEffect, int particlesAmount) {
  if (!particleEffect) return;
  if (auto* ps = particleEffect->Get<ParticleSystem>()) ps->Emit(particlesAmount);
}

void PoolingSystem::PlaySound(SceneObject* soundSource) {
  if (!soundSource) return;
  if (auto* source = soundSource->Get<AudioSource>()) source->PlayOnce(source->Clip());
}
