#pragma once
// Shared pieces of the physics tests: a behaviour that journals contact reports (with
// optional actions run inside them) and builders for common bodies.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyHit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Recorder.h"
#include "support/SceneHarness.h"

namespace platform::testing {

// Frame time of exactly one physics step, so each frame runs one step.
constexpr float kStep = 0.02f;

// Journals "self:Enter:other", "self:Stay:other", "self:Leave:other", "self:Hit:other".
class ContactLog : public Behaviour {
 public:
  explicit ContactLog(Journal* journal) : journal_(journal) {}
  std::function<void(Collider&)> onEnter, onStay, onLeave;
  std::vector<BodyHit> hits;

  void OnTriggerEnter(Collider& other) override {
    Note("Enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    Note("Stay", other);
    if (onStay) onStay(other);
  }
  void OnTriggerLeave(Collider& other) override {
    Note("Leave", other);
    if (onLeave) onLeave(other);
  }
  void OnBodyHit(const BodyHit& hit) override {
    Note("Hit", *hit.collider);
    hits.push_back(hit);
  }

 private:
  void Note(const char* what, Collider& other) {
    journal_->push_back(Owner().Name() + ":" + what + ":" + other.Owner().Name());
  }
  Journal* journal_;
};

inline int Count(const Journal& j, const std::string& entry) {
  return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

inline BoxCollider& AddBox(SceneObject& o, Vector3 size = Vector3::One(), bool trigger = false) {
  auto& box = o.Add<BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

inline SphereCollider& AddSphere(SceneObject& o, float radius = 0.5f, bool trigger = false) {
  auto& s = o.Add<SphereCollider>();
  s.radius = radius;
  s.isTrigger = trigger;
  return s;
}

inline RigidBody& AddKinematic(SceneObject& o) {
  auto& rb = o.Add<RigidBody>();
  rb.SetKinematic(true);
  rb.SetUseGravity(false);
  return rb;
}

// A static ground slab whose top face is y = 0.
inline SceneObject& MakeGround(SceneHarness& h, int layer = 8) {
  auto& g = h.Make("ground");
  g.SetLayer(layer);
  g.SetPosition({0, -0.5f, 0});
  AddBox(g, {100, 1, 100});
  return g;
}

}  // namespace platform::testing
