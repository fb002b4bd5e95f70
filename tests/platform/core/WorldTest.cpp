#include "platform/core/World.h"

#include <gtest/gtest.h>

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

TEST(World, StaleRefNeverReachesANewObjectInTheSameSlot) {
  SceneHarness h;
  auto& a = h.Make("a");
  Ref<SceneObject> stale(a);
  h.world().Destroy(a);
  h.Step();
  // Slots are reused: the newcomer takes the freed slot, the old handle still reads null.
  auto& b = h.Make("b");
  EXPECT_FALSE(stale);
  EXPECT_TRUE(Ref<SceneObject>(b));
}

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
