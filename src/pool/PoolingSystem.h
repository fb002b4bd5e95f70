#pragma once
// Reusable copies of templates: objects are put into play and taken out of it by
// activating and deactivating them instead of spawning and destroying them. Copies are
// looked up by the template's (root object's) name and are children of the pool's
// object; a copy is free while it is inactive in the hierarchy. Scenes that want it place
// a PoolingSystem object; the game itself spawns and destroys.
#include <string>
#include <vector>

#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LookedUpInstance.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Template.h"

class PoolingSystem : public platform::Behaviour {
 public:
  struct PoolingItems {
    platform::AssetRef<platform::Template> prefab;
    // Copies made at start-up, and the size at which a non-expanding entry recycles.
    int amount = 0;
    void Describe(platform::Fields& f);
  };

  std::vector<PoolingItems> poolingItems;
  // Per entry, the copies made so far, oldest first. Empty until made (at creation with
  // CreateAllPrefabsOnStart, else on the first lookup).
  std::vector<std::vector<platform::Ref<platform::SceneObject>>> pooledItems;
  int defaultPoolAmount = 10;
  bool poolExpand = true;
  bool CreateAllPrefabsOnStart = false;
  bool isf = false;

  // The pool of the current scene: the first active PoolingSystem, found on first use and
  // kept until it is destroyed. Null when the scene has none.
  static PoolingSystem* Instance();

  // A free copy, still inactive, or null when no entry has that name.
  platform::SceneObject* GetPooledItem(const std::string& itemType);
  // The copy, placed as named and activated; null when no entry has that name.
  platform::SceneObject* InstantiateAPS(const std::string& itemType);
  platform::SceneObject* InstantiateAPS(const std::string& itemType, platform::SceneObject* myParent);
  // Facing along the direction `itemRotation`.
  platform::SceneObject* InstantiateAPS(const std::string& itemType, platform::Vector3 itemPosition,
                                        platform::Vector3 itemRotation);
  platform::SceneObject* InstantiateAPS(const std::string& itemType, platform::Vector3 itemPosition,
                                        platform::Quaternion itemRotation);
  // At (x, y, 0).
  platform::SceneObject* InstantiateAPS(const std::string& itemType, platform::Vector2 itemPosition,
                                        platform::Quaternion itemRotation);
  platform::SceneObject* InstantiateAPS(const std::string& itemType, platform::Vector3 itemPosition,
                                        platform::Quaternion itemRotation, platform::SceneObject* myParent);

  // Takes the object out of play (deactivates it); null is ignored.
  static void DestroyAPS(platform::SceneObject* myObject);
  // At once when `mytime` < 0, else after `mytime` seconds by a routine of the scene's
  // pool (at once when the scene has none: there is nothing to wait on).
  static void DestroyAPS(platform::SceneObject* myObject, float mytime);
  // Emits `particlesAmount` particles when the object has a particle system.
  static void PlayEffect(platform::SceneObject* particleEffect, int particlesAmount);
  // Plays the clip of the object's audio source once, over whatever it plays.
  static void PlaySound(platform::SceneObject* soundSource);

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  void MakeLists();
  platform::SceneObject& MakeCopy(size_t entry);

  static platform::LookedUpInstance<PoolingSystem> _instance;
  bool listsMade_ = false;
};
