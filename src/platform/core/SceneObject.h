#pragma once
// An object of the scene: name, tag, layer, active flag, placement in the hierarchy and
// the components attached to it. Created and destroyed through its World.
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace platform {

class World;

class SceneObject : public Object {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Layers are 0..31 (physics builds 32-bit masks from them).
  void SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    Notify();
  }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivating calls OnDisable (and stops routines) in the subtree; activating calls
  // OnEnable, and OnCreate first for components never created.
  void SetActive(bool active);
  bool IsBeingDestroyed() const override { return destroying_; }
  World& GetWorld() const { return *world_; }

  // Placement. Local values are relative to the parent; world values are derived.
  Vector3 LocalPosition() const { return localPosition_; }
  Quaternion LocalRotation() const { return localRotation_; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; Touch(); }
  void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vector3 LossyScale() const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Matrix4 LocalToWorld() const;
  Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint3x4(world); }
  void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
  void LookAt(Vector3 worldTarget);
  // Bumped by every change of this object's own placement (not its parents').
  uint64_t PlacementVersion() const { return placementVersion_; }
  // Watching, for systems that mirror placements (physics): `delta` watchers are added to
  // (or, negative, taken from) this object. While an object or anything below it is
  // watched, a change of its placement, parent or layer, or its destruction, queues it
  // once in its World (World::TakeWatchedChanges), so a mirror visits only what changed.
  void AddWatch(int delta);
  // Watchers on this object and on everything below it.
  uint32_t WatchedBelow() const { return watchedBelow_; }

  // Hierarchy. Children keep their order; sibling order is drawing order for UI.
  SceneObject* Parent() const { return parent_; }
  // keepWorld: keep the world placement (true) or the local values (false).
  void SetParent(SceneObject* parent, bool keepWorld = true);
  const std::vector<SceneObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, or a path "a/b/c" below this object; null when absent.
  SceneObject* Find(std::string_view path) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // "Root/Child/Leaf", for messages.
  std::string Path() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  // Components.
  template <class T, class... Args>
  T& Add(Args&&... args);
  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  // Self first, then children depth first; only active objects unless includeInactive.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  // Self, then ancestors.
  template <class T>
  T* FindInParents() const;
  // Hierarchy order (self first).
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Adds an already made component (used by the scene loader's type registry).
  Component& AddComponent(std::unique_ptr<Component> component);

  ~SceneObject() override;

 private:
  friend class World;
  friend class Component;
  SceneObject(World& world, std::string name);
  void Touch() {
    ++placementVersion_;
    Notify();
  }
  void Notify();
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool born_ = false;  // handlers may run; false while a scene or template is being built
  bool destroying_ = false;
  bool keep_ = false;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  uint64_t placementVersion_ = 0;
  uint32_t watchedBelow_ = 0;
  bool changeQueued_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AddComponent(std::move(c));
  return ref;
}

template <class T>
T* SceneObject::Get() const {
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = Component::As<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = Component::As<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
  if (destroying_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
  if (T* t = Get<T>()) return t;
  for (SceneObject* c : children_)
    if (T* t = c->FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* SceneObject::FindInParents() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->Get<T>()) return t;
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (destroying_ || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& c : components_)
    if (!c->destroying_)
      if (auto* t = Component::As<T>(c.get())) out.push_back(t);
  for (SceneObject* c : children_) c->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::FindAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* Component::Get() const {
  return owner_->Get<T>();
}

}  // namespace platform
