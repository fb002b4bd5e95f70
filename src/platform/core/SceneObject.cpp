/*
 * Keeps a tree of scene objects consistent: activation flows down from parents, world placement is
 * derived by walking up, and watcher counts are summed along the ancestors. Only local placement
 * is stored, so world setters convert through the parent and end in the local setters, which bump
 * the version and queue a watched object in its World. Enabling, activation and component creation
 * are handed to the World only once the object is born; before that no handler is asked for.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

World& Component::GetWorld() const { return owner_->GetWorld(); }

bool Component::OwnerDying() const { return owner_->destroying_; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->born_ || !created_ || destroying_) return;
  if (enabled && owner_->activeInHierarchy_)
    owner_->world_->EnableComponent(*this);
  else if (!enabled)
    owner_->world_->DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && created_ && !destroying_ && owner_ && owner_->activeInHierarchy_ && !owner_->destroying_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  ++world_->hierarchyVersion_;
  if (born_ && activeInHierarchy_) world_->CreateComponent(c);
  return c;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  ++world_->hierarchyVersion_;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    // Stored before the World is told, so handlers already read the new state.
    activeInHierarchy_ = now;
    ++world_->hierarchyVersion_;
    if (born_ && !destroying_) world_->ActivationChanged(*this, now);
  }
  // Copy: a handler may reparent children while we walk.
  auto children = children_;
  // The member is passed rather than the local result, since a handler may have toggled this
  // object meanwhile.
  for (SceneObject* c : children) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::AddWatch(int delta) {
  // Widened to signed 64 bits so a negative delta subtracts: 3 with -2 gives 1.
  for (SceneObject* s = this; s; s = s->parent_) s->watchedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(s->watchedBelow_) + delta);
}

void SceneObject::Notify() {
  if (watchedBelow_ == 0 || changeQueued_) return;
  changeQueued_ = true;
  // An id rather than a pointer, so an entry that outlasts its object resolves to null.
  world_->watchedChanges_.push_back(Id());
}

Matrix4 SceneObject::LocalToWorld() const {
  Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vector3 SceneObject::Position() const {
  return parent_ ? parent_->LocalToWorld().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->LocalToWorld().Inverse().MultiplyPoint3x4(world) : world);
}

Quaternion SceneObject::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(Quaternion world) {
  // Inverse only flips the vector part, which holds for unit quaternions; normalizing keeps
  // rounding error from building up.
  SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world);
}

Vector3 SceneObject::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void SceneObject::LookAt(Vector3 worldTarget) {
  Vector3 d = worldTarget - Position();
  if (d.SqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  assert(!parent || (&parent->GetWorld() == world_ && !parent->IsChildOf(*this)));
  // Read before relinking, because world values are derived through the old parent.
  Vector3 pos = Position();
  Quaternion rot = Rotation();
  Vector3 scale = LossyScale();
  // The watchers below move with the subtree.
  const int watched = static_cast<int>(watchedBelow_);
  if (watched && parent_) parent_->AddWatch(-watched);
  world_->Unlink(*this);
  parent_ = parent;
  if (parent)
    parent->children_.push_back(this);
  else
    world_->roots_.push_back(this);
  ++world_->hierarchyVersion_;
  if (watched && parent) parent->AddWatch(watched);
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // A zero parent scale can't be divided out, so the world value is kept; otherwise world 6
    // under parent 2 gives local 3.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  // Needed even when the local values are kept, since a new parent can move the object in the
  // world.
  Touch();
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// Takes one name per step: "a/b" finds a, then b under it. The first match not being destroyed is
// taken without trying later namesakes, and an empty path gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (!c->destroying_ && c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  // The index counts after removal: moving A to 2 in A, B, C leaves B, C, then gives B, C, A.
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  ++world_->hierarchyVersion_;
}

void SceneObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()));
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  // The walk starts at this object, so it counts as its own child.
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

}  // namespace platform
