#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
struct CurrentWorld {
  World* world = nullptr;
};
World*& CurrentSlot() { return Runtime::Current().Get<CurrentWorld>().world; }
}

World::World() {
  if (!CurrentSlot()) CurrentSlot() = this;
}

World::~World() {
  World*& current = CurrentSlot();
  World* previous = current;
  current = this;  // handlers of the last objects may reach for the current world
  DestroyAll();
  CurrentSlot() = previous == this ? nullptr : previous;
  systems_.clear();
}

World& World::Current() {
  World* current = CurrentSlot();
  assert(current && "no world");
  return *current;
}

World* World::CurrentOrNull() { return CurrentSlot(); }
void World::MakeCurrent() { CurrentSlot() = this; }

SceneObject& World::NewObject(std::string name, SceneObject* parent, bool born) {
  auto* o = new SceneObject(*this, std::move(name));
  o->born_ = born;
  ++objectCount_;
  ++hierarchyVersion_;
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(o);
  }
  return *o;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) { return NewObject(std::move(name), parent, true); }

SceneObject& World::CreateUnbornObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

void World::Awaken(SceneObject& root) { Awaken(root, {}); }

bool World::Awaken(SceneObject& root, const std::function<bool()>& stop) {
  if (root.destroying_) return true;
  if (stop && stop()) return false;
  root.born_ = true;
  if (root.activeInHierarchy_) {
    // Components added while a handler runs are created by AddComponent itself; one that
    // deactivates the object leaves the rest to its activation.
    for (size_t i = 0; i < root.components_.size() && root.activeInHierarchy_; ++i) {
      Component& c = *root.components_[i];
      if (!c.created_ && !c.destroying_) CreateComponent(c);
    }
  }
  auto children = root.children_;
  for (SceneObject* c : children)
    if (!Awaken(*c, stop)) return false;
  return true;
}

void World::CreateComponent(Component& c) {
  if (c.created_) return;
  c.created_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->creation_ = ++creations_;
    for (auto& list : dispatch_) list.push_back({b->creation_, b});
    startQueue_.push_back(b->Id());
  }
  c.OnCreate();
  if (c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  if (c.live_ || c.destroying_) return;
  c.live_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->resting_) Wake(*b);
    if (b->waitingStart_) waitingWoken_ = true;
  }
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.OnDisable();
}

void World::ActivationChanged(SceneObject& o, bool nowActive) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    // A handler flipped the object back: the nested pass has dealt with every component.
    if (o.activeInHierarchy_ != nowActive) return;
    Component& c = *o.components_[i];
    if (c.destroying_) continue;
    if (nowActive) {
      if (!c.created_)
        CreateComponent(c);
      else if (c.enabled_)
        EnableComponent(c);
    } else {
      DisableComponent(c);
      if (auto* b = dynamic_cast<Behaviour*>(&c)) routines_.StopAll(*b);
    }
  }
}

void World::Destroy(SceneObject& object) {
  if (object.destroying_) return;
  // Handlers skip the tree from now on; its routines end now too, as on deactivation, so
  // a pending CallLater cannot act for an object that is already gone for the game.
  object.Notify();
  ++hierarchyVersion_;
  auto mark = [this](auto& self, SceneObject& o) -> void {
    o.destroying_ = true;
    for (const auto& c : o.components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAll(*b);
    for (SceneObject* c : o.children_) self(self, *c);
  };
  mark(mark, object);
  destroyQueue_.push_back(object.Id());
}

void World::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  ++hierarchyVersion_;
  if (component.owner_) component.owner_->Notify();
  if (auto* b = dynamic_cast<Behaviour*>(&component)) routines_.StopAll(*b);
  destroyQueue_.push_back(component.Id());
}

void World::KeepAcrossScenes(SceneObject& object) {
  // Only whole trees are kept: keeping a child keeps its root.
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->keep_ = true;
}

void World::TakeWatchedChanges(std::vector<ObjectId>& out) {
  out.clear();
  out.swap(watchedChanges_);
  for (ObjectId id : out)
    if (auto* o = dynamic_cast<SceneObject*>(Object::Resolve(id))) o->changeQueued_ = false;
}

void World::Unlink(SceneObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), &o);
  if (it != list.end()) list.erase(it);
  o.parent_ = nullptr;
  ++hierarchyVersion_;
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  c.destroying_ = true;
  c.destroyed_ = true;
  ++hierarchyVersion_;
  DisableComponent(c);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    routines_.StopAll(*b);
    for (size_t list = 0; list < dispatch_.size(); ++list) DropFromDispatch(*b, static_cast<Behaviour::DispatchList>(list));
    if (b->waitingStart_) waitingWoken_ = true;  // the next start pass sweeps its id out
  }
  if (c.created_) c.OnDestroy();
}

void World::DestroyNow(SceneObject& o) { DestroyTrees({&o}); }

bool World::RunDestroyHandlers(SceneObject& o) {
  o.destroying_ = true;
  ++hierarchyVersion_;
  bool ran = false;
  // Children first; copy because handlers may touch the hierarchy. Nothing is freed yet,
  // so every handler of the tree can still read the others (an owner saving what its
  // children hold, say).
  auto children = o.children_;
  for (SceneObject* c : children) ran |= RunDestroyHandlers(*c);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.destroyed_) continue;
    DestroyComponentNow(c);
    ran = true;
  }
  return ran;
}

void World::Delete(SceneObject& o) {
  auto children = o.children_;
  for (SceneObject* c : children) Delete(*c);
  Unlink(o);
  --objectCount_;
  ++hierarchyVersion_;
  delete &o;
}

void World::ProcessDestroyQueue() {
  // Handlers may destroy more; keep going until the queue is dry.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : queue) {
      Object* obj = Object::Resolve(id);
      if (!obj) continue;
      if (auto* so = dynamic_cast<SceneObject*>(obj)) {
        DestroyNow(*so);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->owner_->destroying_) continue;  // goes with its object
        DestroyComponentNow(*c);
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
        ++hierarchyVersion_;
      }
    }
  }
  CompactBehaviours();
}

void World::UnloadScene() {
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->keep_) doomed.push_back(r);
  DestroyTrees(doomed);
  ProcessDestroyQueue();
}

void World::DestroyAll() {
  // Handlers may make new objects; keep going until none is left.
  while (!roots_.empty()) DestroyTrees(roots_);
  destroyQueue_.clear();
  CompactBehaviours();
}

void World::DestroyTrees(std::vector<SceneObject*> trees) {
  for (SceneObject* r : trees) r->destroying_ = true;
  ++hierarchyVersion_;
  // A handler may add objects or components to a doomed tree (an effect spawned under the
  // parent, say). They were created live, so they need their handlers too before they are
  // freed, or the world would keep calling them: pass again until a pass runs none.
  for (bool ran = true; ran;) {
    ran = false;
    for (SceneObject* r : trees) ran |= RunDestroyHandlers(*r);
  }
  for (SceneObject* r : trees) Delete(*r);
}

namespace {
template <class List>
auto FindDispatched(List& v, uint64_t creation) {
  return std::lower_bound(v.begin(), v.end(), creation, [](const auto& e, uint64_t c) { return e.creation < c; });
}
}  // namespace

void World::DropFromDispatch(Behaviour& b, Behaviour::DispatchList list) {
  auto& v = dispatch_[list];
  auto it = FindDispatched(v, b.creation_);
  if (it != v.end() && it->b == &b) {
    it->b = nullptr;
    behavioursDirty_ = true;
  }
}

void Behaviour::NotHandled(DispatchList list) {
  notHandled_ |= static_cast<uint8_t>(1u << list);
  GetWorld().DropFromDispatch(*this, list);
}

void World::Rest(Behaviour& b) {
  b.resting_ = true;
  for (auto list : {Behaviour::kPhysicsStepList, Behaviour::kUpdateList, Behaviour::kLateUpdateList})
    DropFromDispatch(b, list);
}

void World::Wake(Behaviour& b) {
  b.resting_ = false;
  for (auto list : {Behaviour::kPhysicsStepList, Behaviour::kUpdateList, Behaviour::kLateUpdateList}) {
    if (b.notHandled_ & (1u << list)) continue;
    auto& v = dispatch_[list];
    auto it = FindDispatched(v, b.creation_);
    if (it != v.end() && it->creation == b.creation_) {
      it->b = &b;  // its place is still there, not compacted yet
      continue;
    }
    size_t at = static_cast<size_t>(it - v.begin());
    v.insert(it, {b.creation_, &b});
    // Back in the list during its pass: the entries behind it moved up one. If it comes
    // before the entry being called it was already passed, as it would have been had it
    // never left; after, it is called in this pass.
    if (passList_ == list) {
      if (at <= passIndex_) ++passIndex_;
      ++passEnd_;
    }
  }
}

size_t World::FrameHandlerCount() const {
  size_t n = 0;
  for (auto list : {Behaviour::kPhysicsStepList, Behaviour::kUpdateList, Behaviour::kLateUpdateList})
    for (const auto& e : dispatch_[list]) n += e.b != nullptr;
  return n;
}

void World::CompactBehaviours() {
  // Never under a pass (a handler unloading the scene, say): its place would shift.
  if (!behavioursDirty_ || passList_ >= 0) return;
  for (auto& v : dispatch_) std::erase_if(v, [](const Dispatched& e) { return !e.b; });
  behavioursDirty_ = false;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  auto visit = [&](auto& self, SceneObject& o) -> bool {
    if (o.destroying_ || !o.activeInHierarchy_) return false;
    if (o.tag_ == tag) {
      found = &o;
      return true;
    }
    for (SceneObject* c : o.children_)
      if (self(self, *c)) return true;
    return false;
  };
  for (SceneObject* r : roots_)
    if (visit(visit, *r)) break;
  return found;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto visit = [&](auto& self, SceneObject& o) -> void {
    if (o.destroying_ || !o.activeInHierarchy_) return;
    if (o.tag_ == tag) out.push_back(&o);
    for (SceneObject* c : o.children_) self(self, *c);
  };
  for (SceneObject* r : roots_) visit(visit, *r);
  return out;
}

SceneObject* World::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (r->destroying_ || r->name_ != head) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* f = r->Find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

template <class F>
void World::ForEachRunning(Behaviour::DispatchList list, F&& f) {
  // Behaviours created during the pass wait for their first frame. A handler found to be
  // the default leaves the list from within the call; one found not running leaves it
  // until it is enabled and active again (its place in creation order is kept).
  passList_ = list;
  passEnd_ = dispatch_[list].size();
  for (passIndex_ = 0; passIndex_ < passEnd_; ++passIndex_) {
    Behaviour* b = dispatch_[list][passIndex_].b;
    if (!b) continue;
    if (!b->IsActiveAndEnabled()) {
      if (!b->live_ && !b->IsBeingDestroyed()) Rest(*b);
      continue;
    }
    if (b->started_) f(*b);
  }
  passList_ = -1;
}

void World::RunStarts() {
  // Starts may create objects whose starts also run in this pass. Behaviours that could
  // not start yet wait, oldest first, ahead of the new ones; they are looked at again only
  // once one of them has been enabled since (until then none of them can start), so a
  // crowd of them (pool copies, hidden panels) costs a frame nothing.
  while (true) {
    const bool scanWaiting = waitingWoken_ && !waitingStarts_.empty();
    waitingWoken_ = false;
    if (startQueue_.empty() && !scanWaiting) break;
    std::vector<ObjectId> queue;
    if (scanWaiting) queue.swap(waitingStarts_);
    queue.insert(queue.end(), startQueue_.begin(), startQueue_.end());
    startQueue_.clear();
    bool ranAny = false;
    for (ObjectId id : queue) {
      auto* b = static_cast<Behaviour*>(Object::Resolve(id));
      if (!b || b->destroying_ || b->started_) continue;
      if (!b->IsActiveAndEnabled()) {
        waitingStarts_.push_back(id);  // starts once it is enabled and active
        b->waitingStart_ = true;
        continue;
      }
      b->waitingStart_ = false;
      b->started_ = true;
      ranAny = true;
      b->OnStart();
    }
    if (!ranAny) break;
  }
}

void World::Step(float unscaledDelta) {
  CurrentSlot() = this;
  Time::BeginFrame(unscaledDelta);

  for (auto& s : systems_) s->OnInput();
  RunStarts();

  float fixed = Time::FixedDeltaTime();
  physicsAccumulator_ += Time::DeltaTime();
  int steps = 0;
  while (physicsAccumulator_ + 1e-6 >= fixed && steps < maxPhysicsStepsPerFrame) {
    Time::EnterPhysicsStep(true);
    ForEachRunning(Behaviour::kPhysicsStepList, [](Behaviour& b) { b.OnPhysicsStep(); });
    for (auto& s : systems_) s->OnPhysicsWorldStep(fixed);
    Time::EnterPhysicsStep(false);
    physicsAccumulator_ -= fixed;
    ++steps;
  }
  // A long frame drops the steps it could not afford instead of spiralling.
  if (steps == maxPhysicsStepsPerFrame && physicsAccumulator_ > fixed) physicsAccumulator_ = 0;
  lastPhysicsSteps_ = steps;

  RunStarts();  // objects spawned during the physics steps start before their first update
  ForEachRunning(Behaviour::kUpdateList, [](Behaviour& b) { b.OnUpdate(); });
  routines_.ResumeDue();
  for (auto& s : systems_) s->OnAnimate(Time::DeltaTime());
  ForEachRunning(Behaviour::kLateUpdateList, [](Behaviour& b) { b.OnLateUpdate(); });
  for (auto& s : systems_) s->OnRender();
  for (auto& s : systems_) s->OnOverlay();
  for (auto& s : systems_) s->OnPresent();

  ProcessDestroyQueue();
  while (!endOfFrame_.empty()) {
    auto calls = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : calls) fn();
    ProcessDestroyQueue();
  }
}

void World::AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void World::SendPause(bool paused) {
  const auto& all = dispatch_[Behaviour::kAllBehaviours];
  for (size_t i = 0; i < all.size(); ++i)
    if (Behaviour* b = all[i].b; b && b->IsActiveAndEnabled()) b->OnAppPause(paused);
}

void World::SendFocus(bool focused) {
  const auto& all = dispatch_[Behaviour::kAllBehaviours];
  for (size_t i = 0; i < all.size(); ++i)
    if (Behaviour* b = all[i].b; b && b->IsActiveAndEnabled()) b->OnAppFocus(focused);
}

void World::SendQuit() {
  const auto& all = dispatch_[Behaviour::kAllBehaviours];
  for (size_t i = 0; i < all.size(); ++i)
    if (Behaviour* b = all[i].b; b && b->IsActiveAndEnabled()) b->OnAppQuit();
}

void World::AddSystem(std::unique_ptr<FrameSystem> system) { systems_.push_back(std::move(system)); }

}  // namespace platform
