#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "support/Recorder.h"
#include "platform/core/Time.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {


// Frame time of exactly one physics step, so every frame runs one step.
constexpr float kStep = 0.02f;

TEST(World, FrameRunsHandlersInTheHouseOrder) {
  Journal j;
  SceneHarness h(kStep);
  auto& a = h.Make("a");
  a.Add<Recorder>(&j);
  auto& b = h.Make("b");
  b.Add<Recorder>(&j);
  // Creation handlers run inside the call that creates the component.
  EXPECT_EQ(j, (Journal{"a:Create", "a:Enable", "b:Create", "b:Enable"}));
  j.clear();
  h.Step();
  EXPECT_EQ(j, (Journal{"a:Start", "b:Start", "a:PhysicsStep", "b:PhysicsStep", "a:Update", "b:Update",
                        "a:LateUpdate", "b:LateUpdate"}));
}

TEST(World, UnbornTreeGetsAllCreationsBeforeAnyStartAndInactiveObjectsWait) {
  Journal j;
  SceneHarness h(kStep);
  auto& root = h.world().CreateUnbornObject("root");
  root.Add<Recorder>(&j);
  auto& child = h.world().CreateUnbornObject("child", &root);
  child.Add<Recorder>(&j);
  auto& sleeper = h.world().CreateUnbornObject("sleeper", &root);
  sleeper.Add<Recorder>(&j);
  sleeper.SetActive(false);
  EXPECT_TRUE(j.empty()) << "no handler runs while a scene is being built";
  h.world().Awaken(root);
  EXPECT_EQ(j, (Journal{"root:Create", "root:Enable", "child:Create", "child:Enable"}));
  j.clear();
  sleeper.SetActive(true);
  EXPECT_EQ(j, (Journal{"sleeper:Create", "sleeper:Enable"}));
  j.clear();
  h.Step();
  EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 3),
            (Journal{"root:Start", "child:Start", "sleeper:Start"}));
}

TEST(World, SpawnDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  Journal j;
  SceneHarness h(kStep);
  struct Spawner : Behaviour {
    Journal* j;
    bool done = false;
    void OnUpdate() override {
      if (done) return;
      done = true;
      Owner().GetWorld().CreateObject("late").Add<Recorder>(j);
    }
  };
  auto& s = h.Make("spawner").Add<Spawner>();
  s.j = &j;
  h.Step();
  EXPECT_EQ(j, (Journal{"late:Create", "late:Enable"}));
  j.clear();
  h.Step();
  EXPECT_EQ(j, (Journal{"late:Start", "late:PhysicsStep", "late:Update", "late:LateUpdate"}));
}

TEST(World, PhysicsStepsFollowScaledTimeAndAreCapped) {
  SceneHarness h(0.05f);
  int steps = 0;
  struct Counter : Behaviour {
    int* n;
    void OnPhysicsStep() override {
      ++*n;
      EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.02f);
    }
  };
  h.Make("c").Add<Counter>().n = &steps;
  h.Step(2);  // 0.1 s = 5 steps of 0.02
  EXPECT_EQ(steps, 5);
  h.world().maxPhysicsStepsPerFrame = 3;
  steps = 0;
  h.world().Step(1.0f);
  EXPECT_EQ(steps, 3);
  Time::SetScale(0);
  steps = 0;
  h.Step(3);
  EXPECT_EQ(steps, 0);
  Time::SetScale(1);
}

TEST(World, DestroyIsDeferredChildrenFirstAndRefsGoNull) {
  Journal j;
  SceneHarness h(kStep);
  auto& parent = h.Make("parent");
  parent.Add<Recorder>(&j);
  auto& child = h.Make("child", &parent);
  auto& rec = child.Add<Recorder>(&j);
  Ref<SceneObject> parentRef(parent);
  Ref<Recorder> childRef(rec);
  h.Step();
  j.clear();

  struct Killer : Behaviour {
    Ref<SceneObject> target;
    void OnUpdate() override {
      if (target) Destroy(*target);
    }
  };
  h.Make("killer").Add<Killer>().target = parentRef;
  h.Step();
  // Destroyed during the killer's update: the victims (earlier in creation order) have
  // updated already, get no late update, and their handlers run at the end of the frame.
  EXPECT_EQ(j, (Journal{"parent:PhysicsStep", "child:PhysicsStep", "parent:Update", "child:Update",
                        "child:Disable", "child:Destroy", "parent:Disable", "parent:Destroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(h.world().FindAll<Recorder>().size(), 0u);
}

TEST(World, DestructionHandlersOfATreeCanStillReadEachOther) {
  struct Owner : Behaviour {
    Ref<SceneObject> child;
    std::string* seen;
    void OnDestroy() override { *seen = child ? child->Name() : "gone"; }
  };
  for (bool wholeScene : {false, true}) {
    std::string seen;
    SceneHarness h;
    auto& parent = h.Make("parent");
    auto& owner = parent.Add<Owner>();
    owner.child = &h.Make("child", &parent);
    owner.seen = &seen;
    if (wholeScene) {
      h.world().UnloadScene();
    } else {
      h.world().Destroy(parent);
      h.Step();
    }
    EXPECT_EQ(seen, "child") << (wholeScene ? "scene unload" : "deferred destroy");
  }
}

TEST(World, ObjectMadeUnderADyingTreeByItsHandlersGoesWithItsOwnHandlers) {
  // An OnDestroy that spawns something under its own object: the newcomer was created
  // live, so it must get its destruction handlers and never be called again.
  struct Mourner : Behaviour {
    Journal* j;
    void OnDestroy() override { GetWorld().CreateObject("late", &Owner()).Add<Recorder>(j); }
  };
  for (bool wholeScene : {false, true}) {
    Journal j;
    SceneHarness h(kStep);
    auto& dying = h.Make("dying");
    dying.Add<Mourner>().j = &j;
    if (wholeScene) {
      h.world().UnloadScene();
    } else {
      h.world().Destroy(dying);
      h.Step();
    }
    h.Step();
    EXPECT_EQ(j, (Journal{"late:Create", "late:Enable", "late:Disable", "late:Destroy"}))
        << (wholeScene ? "scene unload" : "deferred destroy");
    EXPECT_EQ(h.world().ObjectCount(), 0u);
  }
}

// A handle to an object made and destroyed (at the end of a frame that has run).
Ref<SceneObject> DestroyedRef(SceneHarness& h) {
  auto& a = h.Make("a");
  Ref<SceneObject> ref(a);
  h.world().Destroy(a);
  h.Step();
  return ref;
}

TEST(World, StaleRefNeverReachesANewObjectInTheSameSlot) {
  SceneHarness h;
  Ref<SceneObject> stale = DestroyedRef(h);
  // Slots are reused: the newcomer takes the freed slot, the old handle still reads null.
  auto& b = h.Make("b");
  EXPECT_FALSE(stale);
  EXPECT_TRUE(Ref<SceneObject>(b));
}

#ifndef NDEBUG
TEST(WorldDeathTest, ReachingThroughADeadRefStopsADebugBuildWithAMessage) {
  SceneHarness h;
  Ref<SceneObject> dead = DestroyedRef(h);
  EXPECT_DEATH_IF_SUPPORTED((void)dead->Name(), "Ref used while empty or after its target was destroyed");
  EXPECT_DEATH_IF_SUPPORTED((void)(*Ref<SceneObject>()).Name(), "Ref used while empty");
}
#endif

TEST(World, DeactivationDisablesSubtreeAndStopsUpdates) {
  Journal j;
  SceneHarness h(kStep);
  auto& root = h.Make("root");
  root.Add<Recorder>(&j);
  auto& leaf = h.Make("leaf", &root);
  leaf.Add<Recorder>(&j);
  h.Step();
  j.clear();
  root.SetActive(false);
  EXPECT_EQ(j, (Journal{"root:Disable", "leaf:Disable"}));
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(leaf.ActiveSelf());
  j.clear();
  h.Step();
  EXPECT_TRUE(j.empty());
  root.SetActive(true);
  EXPECT_EQ(j, (Journal{"root:Enable", "leaf:Enable"}));
}

TEST(World, HandlerThatFlipsItsObjectBackStopsTheRestOfTheActivationPass) {
  // The first component's OnEnable deactivates its own object again: the components after
  // it must not be enabled on an inactive object (a collider would join the physics world).
  struct Hider : Behaviour {
    bool armed = false;
    void OnEnable() override {
      if (armed) Owner().SetActive(false);
    }
  };
  Journal j;
  SceneHarness h;
  auto& o = h.Make("o");
  auto& hider = o.Add<Hider>();
  o.Add<Recorder>(&j);
  o.SetActive(false);
  hider.armed = true;
  j.clear();
  o.SetActive(true);
  EXPECT_FALSE(o.ActiveInHierarchy());
  EXPECT_TRUE(j.empty()) << j.front();
  hider.armed = false;
  o.SetActive(true);
  EXPECT_EQ(j, (Journal{"o:Enable"}));
}

TEST(World, DisabledBehaviourStartsOnlyOnceEnabled) {
  Journal j;
  SceneHarness h(kStep);
  auto& o = h.Make("o");
  auto& r = o.Add<Recorder>(&j);
  r.SetEnabled(false);
  h.Step();
  EXPECT_EQ(j, (Journal{"o:Create", "o:Enable", "o:Disable"}));
  j.clear();
  r.SetEnabled(true);
  h.Step();
  EXPECT_EQ(j, (Journal{"o:Enable", "o:Start", "o:PhysicsStep", "o:Update", "o:LateUpdate"}));
}

// Behaviours that could not start wait, oldest first, ahead of newer ones: enabled during a
// frame (here with another object's creation and with an inactive one's activation), each
// starts at the next start pass in the order it was made.
TEST(World, WaitingBehavioursStartOnceEnabledOldestFirst) {
  struct Switch : Behaviour {
    std::function<void()> act;
    void OnUpdate() override {
      if (act) act();
      act = nullptr;
    }
  };
  Journal j;
  SceneHarness h(kStep);
  auto& off = h.Make("off");
  off.Add<Recorder>(&j).SetEnabled(false);
  auto& hidden = h.Make("hidden");
  hidden.Add<Recorder>(&j);
  hidden.SetActive(false);
  auto& sw = h.Make("switch").Add<Switch>();
  for (int f = 0; f < 3; ++f) h.Step();  // they wait, frame after frame
  j.clear();
  sw.act = [&] {
    h.Make("new").Add<Recorder>(&j);
    hidden.SetActive(true);
    off.Get<Recorder>()->SetEnabled(true);
  };
  h.Step();
  h.Step();
  auto starts = std::vector<std::string>();
  for (const auto& line : j)
    if (line.ends_with(":Start")) starts.push_back(line);
  EXPECT_EQ(starts, (Journal{"off:Start", "hidden:Start", "new:Start"}));
}

TEST(World, QueriesFollowHierarchyOrderAndSkipInactive) {
  Journal j;
  SceneHarness h;
  auto& a = h.Make("a");
  auto& a1 = h.Make("a1", &a);
  auto& b = h.Make("b");
  auto& r1 = a1.Add<Recorder>(&j, "r1");
  auto& r0 = a.Add<Recorder>(&j, "r0");
  auto& r2 = b.Add<Recorder>(&j, "r2");
  b.SetTag("Player");
  EXPECT_EQ(h.world().FindAll<Recorder>(), (std::vector<Recorder*>{&r0, &r1, &r2}));
  EXPECT_EQ(a.FindInChildren<Recorder>(), &r0);
  EXPECT_EQ(a1.FindInParents<Recorder>(), &r1);
  EXPECT_EQ(h.world().FindWithTag("Player"), &b);
  EXPECT_EQ(h.world().FindByPath("a/a1"), &a1);
  a1.SetActive(false);
  EXPECT_EQ(a.FindAllInChildren<Recorder>(), (std::vector<Recorder*>{&r0}));
  EXPECT_EQ(a.FindAllInChildren<Recorder>(true).size(), 2u);
  b.SetActive(false);
  EXPECT_EQ(h.world().FindWithTag("Player"), nullptr);
}

TEST(World, UnloadSceneKeepsObjectsKeptAcrossScenes) {
  Journal j;
  SceneHarness h;
  auto& kept = h.Make("kept");
  kept.Add<Recorder>(&j);
  auto& keptChild = h.Make("keptChild", &kept);
  keptChild.Add<Recorder>(&j);
  h.Make("level").Add<Recorder>(&j);
  KeepAcrossScenes(keptChild);  // keeps its whole tree
  j.clear();
  h.world().UnloadScene();
  EXPECT_EQ(j, (Journal{"level:Disable", "level:Destroy"}));
  EXPECT_EQ(h.world().Roots().size(), 1u);
}

TEST(World, PlacementComposesThroughParents) {
  SceneHarness h;
  auto& parent = h.Make("p");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  auto& child = h.Make("c", &parent);
  child.SetLocalPosition({0, 0, 1});
  Vector3 p = child.Position();
  EXPECT_NEAR(p.x, 12, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  child.SetPosition({0, 5, 0});
  EXPECT_NEAR(child.Position().y, 5, 1e-5);
  // Reparenting keeps the world placement by default.
  child.SetParent(nullptr);
  EXPECT_NEAR(child.Position().y, 5, 1e-5);
  EXPECT_NEAR(child.LocalScale().x, 2, 1e-5);
}

// Per-frame handlers reach the classes that override them, inherited overrides included,
// in creation order; a behaviour that overrides none of them is left out of every frame
// handler list after its first frame, even when it sits between ones that are called.
TEST(World, FrameHandlersReachOnlyTheClassesThatOverrideThem) {
  struct Note : Behaviour {
    Journal* j = nullptr;
    void Write(const char* what) { j->push_back(Owner().Name() + ":" + what); }
  };
  struct All : Note {
    void OnPhysicsStep() override { Write("P"); }
    void OnUpdate() override { Write("U"); }
    void OnLateUpdate() override { Write("L"); }
  };
  struct OnlyUpdate : Note {
    void OnUpdate() override { Write("U"); }
  };
  struct InheritsUpdate : OnlyUpdate {};
  struct OnlyLate : Note {
    void OnLateUpdate() override { Write("L"); }
  };
  struct Idle : Note {
    void OnStart() override { Write("Start"); }
  };
  Journal j;
  SceneHarness h(kStep);
  auto add = [&](auto type, const char* name) { h.Make(name).Add<typename decltype(type)::type>().j = &j; };
  add(std::type_identity<Idle>{}, "idle0");
  add(std::type_identity<All>{}, "all");
  add(std::type_identity<Idle>{}, "idle1");
  add(std::type_identity<OnlyUpdate>{}, "update");
  add(std::type_identity<InheritsUpdate>{}, "inherits");
  add(std::type_identity<OnlyLate>{}, "late");
  add(std::type_identity<Idle>{}, "idle2");
  const Journal inOrder{"all:P", "all:U", "update:U", "inherits:U", "all:L", "late:L"};
  h.Step();
  EXPECT_EQ(j, (Journal{"idle0:Start", "idle1:Start", "idle2:Start", "all:P", "all:U", "update:U", "inherits:U",
                        "all:L", "late:L"}));
  for (int f = 0; f < 3; ++f) {
    j.clear();
    h.Step();
    EXPECT_EQ(j, inOrder) << "frame " << f + 2;
  }
  // 3 for "all", 1 each for the others that override; none for the idle three.
  EXPECT_EQ(h.world().FrameHandlerCount(), 6u);
}

// Leaving the lists (destruction, handlers found unused) between the compactions at the
// ends of frames: the right behaviour leaves, nobody is skipped and nothing freed is called.
TEST(World, BehavioursLeaveTheFrameListsInAnyOrder) {
  struct Idle : Behaviour {};
  Journal j;
  SceneHarness h(kStep);
  std::vector<SceneObject*> o;
  for (const char* name : {"a", "b", "c", "d"}) {
    h.Make(std::string(name) + "-idle").Add<Idle>();
    o.push_back(&h.Make(name));
    o.back()->Add<Recorder>(&j);
  }
  auto updates = [&] {
    j.clear();
    h.Step();
    Journal u;
    for (const auto& line : j)
      if (line.ends_with(":Update")) u.push_back(line.substr(0, line.find(':')));
    return u;
  };
  EXPECT_EQ(updates(), (Journal{"a", "b", "c", "d"}));
  h.world().Destroy(*o[0]);
  EXPECT_EQ(updates(), (Journal{"b", "c", "d"}));
  h.world().Destroy(*o[2]);
  EXPECT_EQ(updates(), (Journal{"b", "d"}));
  h.Make("e").Add<Recorder>(&j);
  EXPECT_EQ(updates(), (Journal{"b", "d", "e"}));
  h.world().Destroy(*o[1]);
  h.world().Destroy(*o[3]);
  EXPECT_EQ(updates(), (Journal{"e"}));
  EXPECT_EQ(h.world().FrameHandlerCount(), 3u);
}

// A disabled behaviour is off the frame until enabled again, then back in its place in
// creation order. Enabled by a handler during a pass, it is called in that pass if it comes
// after the caller and from the next pass on if it comes before, as if it had never left.
TEST(World, BehaviourEnabledAgainComesBackInItsPlace) {
  struct Switch : Behaviour {
    Journal* j = nullptr;
    std::vector<Behaviour*> wake;
    void OnUpdate() override {
      j->push_back("switch:Update");
      for (Behaviour* b : wake) b->SetEnabled(true);
      wake.clear();
    }
  };
  Journal j;
  SceneHarness h(kStep);
  auto& early = h.Make("early").Add<Recorder>(&j);
  auto& sw = h.Make("switch").Add<Switch>();
  sw.j = &j;
  auto& late = h.Make("late").Add<Recorder>(&j);
  h.Step();
  early.SetEnabled(false);
  late.SetEnabled(false);
  h.Step();  // they leave the lists
  j.clear();
  h.Step();
  EXPECT_EQ(j, (Journal{"switch:Update"}));
  EXPECT_EQ(h.world().FrameHandlerCount(), 1u);
  sw.wake = {&early, &late};
  j.clear();
  h.Step();
  EXPECT_EQ(j, (Journal{"switch:Update", "early:Enable", "late:Enable", "late:Update", "early:LateUpdate",
                        "late:LateUpdate"}));
  j.clear();
  h.Step();
  EXPECT_EQ(j, (Journal{"early:PhysicsStep", "late:PhysicsStep", "early:Update", "switch:Update", "late:Update",
                        "early:LateUpdate", "late:LateUpdate"}));
  EXPECT_EQ(h.world().FrameHandlerCount(), 7u);
}

TEST(World, AppNotificationsReachEveryActiveBehaviour) {
  Journal j;
  SceneHarness h;
  h.Make("a").Add<Recorder>(&j);
  auto& off = h.Make("off");
  off.Add<Recorder>(&j);
  off.SetActive(false);
  j.clear();
  h.world().SendPause(true);
  h.world().SendPause(false);
  h.world().SendFocus(false);
  h.world().SendQuit();
  EXPECT_EQ(j, (Journal{"a:Pause", "a:Resume", "a:Blur", "a:Quit"}));
}

}  // namespace
}  // namespace platform::testing
