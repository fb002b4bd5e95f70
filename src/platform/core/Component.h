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
#include <concepts>
#include <cstdint>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class World;

// The few component classes looked up by type on hot paths (the physics sync, the UI walk)
// each own one bit. Such a class names itself as `KindClass`, gives its bit as `kKind` and
// marks it in its constructor; a derived class carries its bases' bits, so a lookup tests a
// bit instead of casting, and still finds derived classes.
enum ComponentKind : uint32_t {
  kColliderKind = 1u << 0,
  kCharacterBodyKind = 1u << 1,
  kRigidBodyKind = 1u << 2,
  kCanvasKind = 1u << 3,
  kRectKind = 1u << 4,
  kWidgetKind = 1u << 5,
  kButtonKind = 1u << 6,
};

class Component;

// T owns a kind bit itself (not merely inherits its base's).
template <class T>
concept OwnsComponentKind = requires {
  typename T::KindClass;
  { T::kKind } -> std::convertible_to<uint32_t>;
} && std::same_as<typename T::KindClass, std::remove_cv_t<T>>;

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

  // `c` as a T, or null: dynamic_cast, or a bit test for the classes that own a kind.
  template <class T>
  static T* As(Component* c) {
    if constexpr (OwnsComponentKind<T>)
      return (c->kinds_ & T::kKind) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  static const T* As(const Component* c) {
    return As<const T>(const_cast<Component*>(c));
  }
  bool HasKind(uint32_t kind) const { return (kinds_ & kind) != 0; }

 protected:
  Component() = default;
  void MarkKind(uint32_t kind) { kinds_ |= kind; }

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
  uint32_t kinds_ = 0;      // ComponentKind bits of its class and its bases
};

}  // namespace platform
