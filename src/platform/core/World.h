#pragma once
// The running scene: owns every scene object, runs the frame in the fixed order of the
// house plan, and defers destruction and scene loads to the end of the frame.
// One game thread; one current world (the one most recently made current).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace platform {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // A live object: components added to it run their creation handlers at once.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // An object under construction (scene files, templates): no handler runs until Awaken.
  SceneObject& CreateUnbornObject(std::string name, SceneObject* parent = nullptr);
  // Runs creation handlers in hierarchy order for the active objects of the subtree.
  void Awaken(SceneObject& root);
  // The same, asking `stop` before each object: once it says so, that object and every
  // one after it stay unborn (no handler of theirs ever runs, destruction included).
  // Returns false when it stopped. For a quit during a long load: the world must then be
  // destroyed, not stepped, as the stopped part never wakes.
  bool Awaken(SceneObject& root, const std::function<bool()>& stop);

  // Deferred to the end of the frame; queries and handlers skip the object at once.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void KeepAcrossScenes(SceneObject& object);
  // Immediately destroys every object not kept across scenes, with their handlers.
  void UnloadScene();
  // Immediately destroys every object, with their handlers.
  void DestroyAll();

  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // Active objects (unless includeInactive), hierarchy order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // "Root/Child" from the scene's roots; null when absent.
  SceneObject* FindByPath(std::string_view path) const;

  // One frame of `unscaledDelta` seconds.
  void Step(float unscaledDelta);
  // Called at the end of the frame after deferred destruction (scene loads use this).
  void AtEndOfFrame(std::function<void()> fn);

  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();

  void AddSystem(std::unique_ptr<FrameSystem> system);
  template <class S>
  S* System() const;

  RoutineScheduler& Routines() { return routines_; }
  int maxPhysicsStepsPerFrame = 5;
  // Physics steps run in the last frame (for tests and statistics).
  int LastPhysicsSteps() const { return lastPhysicsSteps_; }
  size_t ObjectCount() const { return objectCount_; }
  // Per-frame handlers (physics step, update, late update) the world still calls, each
  // behaviour counted once per handler it has; one whose class does not override a handler
  // leaves that count after its first frame (for tests and statistics).
  size_t FrameHandlerCount() const;
  // The watched objects (SceneObject::AddWatch) whose placement, parent or layer changed,
  // or that were marked for destruction, since the last call; each once, in the order of
  // their first change. Ids of objects freed since may be among them.
  void TakeWatchedChanges(std::vector<ObjectId>& out);
  // Bumped whenever the shape of the hierarchy may have changed: an object made, marked for
  // destruction or freed, re-parented, moved among its siblings, activated or deactivated,
  // a component added, marked or freed. A system that caches a walk of the tree (the UI's
  // widget list) walks it again when this moved. Enabling a component does not bump it.
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;
  SceneObject& NewObject(std::string name, SceneObject* parent, bool born);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ActivationChanged(SceneObject& o, bool nowActive);
  void DestroyNow(SceneObject& o);
  bool RunDestroyHandlers(SceneObject& o);  // true if any handler ran
  void Delete(SceneObject& o);
  void DestroyTrees(std::vector<SceneObject*> trees);
  void DestroyComponentNow(Component& c);
  void ProcessDestroyQueue();
  void RunStarts();
  void CompactBehaviours();
  void DropFromDispatch(Behaviour& b, Behaviour::DispatchList list);
  void Rest(Behaviour& b);
  void Wake(Behaviour& b);
  template <class F>
  void ForEachRunning(Behaviour::DispatchList list, F&& f);
  void Unlink(SceneObject& o);

  std::vector<SceneObject*> roots_;
  // Per Behaviour::DispatchList, sorted by creation; a null behaviour is one that left (gone,
  // found not to handle that moment, or resting) and is compacted away after the frame.
  // The per-frame lists hold only behaviours that may run: a disabled or inactive one
  // costs a frame nothing, however many there are (a stack of carried loot, say).
  struct Dispatched {
    uint64_t creation;
    Behaviour* b;
  };
  std::array<std::vector<Dispatched>, Behaviour::kDispatchLists> dispatch_;
  uint64_t creations_ = 0;
  // The per-frame pass under way: its list, the entry being called, its end. A behaviour
  // that comes back into the list during the pass moves them.
  int passList_ = -1;
  size_t passIndex_ = 0;
  size_t passEnd_ = 0;
  std::vector<ObjectId> startQueue_;     // created since the last start pass
  std::vector<ObjectId> waitingStarts_;  // could not start yet, in the order they were queued
  bool waitingWoken_ = false;            // one of them was enabled since
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> watchedChanges_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  RoutineScheduler routines_;
  double physicsAccumulator_ = 0;
  int lastPhysicsSteps_ = 0;
  size_t objectCount_ = 0;
  uint64_t hierarchyVersion_ = 0;
  bool behavioursDirty_ = false;
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* r : roots_)
    if (!r->IsBeingDestroyed()) r->CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
  for (SceneObject* r : roots_)
    if (!r->IsBeingDestroyed())
      if (T* t = r->FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class S>
S* World::System() const {
  for (const auto& s : systems_)
    if (auto* t = dynamic_cast<S*>(s.get())) return t;
  return nullptr;
}

// Shortcuts on the current world, for game code.
inline void Destroy(SceneObject& o) { o.GetWorld().Destroy(o); }
inline void Destroy(SceneObject* o) {
  if (o) o->GetWorld().Destroy(*o);
}
inline void Destroy(Component& c) { c.GetWorld().Destroy(c); }
inline void KeepAcrossScenes(SceneObject& o) { o.GetWorld().KeepAcrossScenes(o); }
template <class T>
std::vector<T*> FindAll() {
  return World::Current().FindAll<T>();
}
template <class T>
T* FindFirst() {
  return World::Current().FindFirst<T>();
}
inline SceneObject* FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }

}  // namespace platform
