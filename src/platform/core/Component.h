#pragma once
// A part attached to a scene object: a behaviour of the game or a platform part
// (collider, mesh holder, audio source...). It lives exactly as long as its object,
// unless destroyed on its own. Lifecycle calls come from the world, never from game code.
//
// Two rules for whoever writes one (the loader relies on both):
// - Describe() visits the same fields in the same order every time. A scene's values are
//   compiled once against the names and then written into each copy by position, with no
//   names compared (a debug build asserts the order; a release build would write a value
//   into the wrong field).
// - The constructor does not reach outside the component: no world, no other object, no
//   file, no static state. The registered factories make stand-in instances to check a
//   scene's field values before anything is loaded. Reach out in OnCreate and later.
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class World;

class Component : public Object {
 public:
  SceneObject& Owner() const { return *owner_; }
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  // Calls OnEnable / OnDisable when the component is live and its object active.
  void SetEnabled(bool enabled);
  // Enabled, created, not being destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsBeingDestroyed() const override { return destroying_ || (owner_ && OwnerDying()); }

  // The authored fields, visited by scene files, templates and the inspector.
  virtual void Describe(Fields&) {}

  // Shortcuts to the owner's queries.
  template <class T>
  T* Get() const;

 protected:
  Component() = default;

  // Creation: OnCreate then OnEnable, inside the call that creates or first activates the
  // object. OnDisable on deactivation, disabling or destruction; OnDestroy last.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  bool OwnerDying() const;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
  bool destroyed_ = false;  // its destruction handlers have run
};

}  // namespace platform
