// The object pool: start-up and on-demand copies, handing out free copies, expanding or
// taking over the oldest copy when all are in use, names no entry has, the placing
// variants, timed take-outs, the scene lookup and the effect and sound shortcuts.
#include "pool/PoolingSystem.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/fx/ParticleSystem.h"
#include "gamesupport/GameHarness.h"
#include "pool/PoolingSystemExtensions.h"

namespace platform::testing {
namespace {

// The lookups below go by the name in this JSON, capital C included.
std::shared_ptr<Template> Crate() {
  return Template::FromJson(nlohmann::json::parse(R"({"name": "Crate", "position": [0, 0, 0]})"), "crate").Value();
}

// Builds a pool with a single entry. The object is created unborn so that all settings are in
// place before Awaken, which is when start-up copies are made; setting them later would be too
// late for those. It keeps a reference to the harness, which must outlive it.
struct PoolScene {
  PoolScene(GameHarness& harness, bool expand, bool atStart, int amount, int defaultAmount = 10) : h(harness) {
    SceneObject& o = h.world().CreateUnbornObject("Pool");
    pool = &o.Add<PoolingSystem>();
    pool->poolExpand = expand;
    pool->CreateAllPrefabsOnStart = atStart;
    pool->defaultPoolAmount = defaultAmount;
    PoolingSystem::PoolingItems item;
    item.prefab.value = Crate();
    item.amount = amount;
    pool->poolingItems.push_back(item);
    h.world().Awaken(o);
  }
  // Valid only once the entry has a list. With creation on demand there is none before the first
  // lookup, and at() throws.
  std::vector<Ref<SceneObject>>& List() { return pool->pooledItems.at(0); }
  GameHarness& h;
  PoolingSystem* pool;
};

TEST(PoolingSystem, HandsOutFreeCopiesAndExpandsOrTakesOverTheOldestWhenAllAreInUse) {
  enum class Then { NewCopy, Oldest };
  // In every row the asking call finds no free copy. Take "recycling at its amount": three copies
  // are made, three are activated, and the fourth request takes over the first of them, so the
  // list stays at 3. With amount 0 and a default of 2, the third request makes a new copy although
  // expanding is off, giving 3.
  struct Case {
    const char* name;
    bool expand, atStart;
    int amount, defaultAmount;
    int madeAtStart;  // copies right after creation
    int inUse;        // copies activated before the asking one
    Then then;
    int sizeAfter;
  };
  for (auto c : {
           Case{"expanding, made at start", true, true, 3, 10, 3, 3, Then::NewCopy, 4},
           Case{"recycling at its amount", false, true, 3, 10, 3, 3, Then::Oldest, 3},
           Case{"recycling, made on demand", false, false, 2, 10, 0, 2, Then::Oldest, 2},
           Case{"amount 0 takes the default and never recycles", false, true, 0, 2, 2, 2, Then::NewCopy, 3},
           Case{"amount 0 on demand makes its first copy", false, false, 0, 2, 0, 0, Then::NewCopy, 1},
           Case{"expanding on demand", true, false, 5, 10, 0, 1, Then::NewCopy, 2},
       }) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    PoolScene s(h, c.expand, c.atStart, c.amount, c.defaultAmount);
    // The two modes are checked apart because List() has nothing to return before an on-demand
    // pool's first lookup.
    if (c.atStart) {
      ASSERT_EQ(s.List().size(), static_cast<size_t>(c.madeAtStart));
      for (auto& copy : s.List()) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), &s.pool->Owner());
      }
    } else {
      EXPECT_TRUE(s.pool->pooledItems.empty()) << "nothing made before the first lookup";
    }
    // Kept in the order handed out, so that the front is the oldest copy in use.
    std::vector<SceneObject*> used;
    for (int i = 0; i < c.inUse; ++i) {
      SceneObject* copy = s.pool->InstantiateAPS("Crate");
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->ActiveSelf());
      for (auto* u : used) EXPECT_NE(u, copy) << "an active copy was handed out again";
      used.push_back(copy);
    }
    // Unlike InstantiateAPS, this leaves activating to the caller; a copy taken over while active
    // comes back inactive as well.
    SceneObject* got = s.pool->GetPooledItem("Crate");
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->ActiveSelf()) << "handed out inactive";
    EXPECT_EQ(got->Parent(), &s.pool->Owner());
    if (c.then == Then::Oldest)
      EXPECT_EQ(got, used.front());
    else
      for (auto* u : used) EXPECT_NE(u, got);
    ASSERT_EQ(s.List().size(), static_cast<size_t>(c.sizeAfter));
    EXPECT_EQ(s.List().back().Get(), got) << "a new or taken-over copy goes to the end";
  }
}

// Of three copies two are in use. After `a` is returned, both it and the untouched third copy are
// free, and the request gets `a`, the one nearer the front of the list.
TEST(PoolingSystem, AFreeCopyIsReusedInPlaceOldestFirst) {
  GameHarness h;
  PoolScene s(h, true, true, 3);
  SceneObject* a = s.pool->InstantiateAPS("Crate");
  SceneObject* b = s.pool->InstantiateAPS("Crate");
  // Returning a copy only deactivates it. The object lives on, which is why `a` can still be used
  // below.
  PoolingSystem::DestroyAPS(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(s.pool->InstantiateAPS("Crate"), a);
  EXPECT_EQ(s.List()[0].Get(), a) << "reuse keeps the list order";
  EXPECT_NE(b, a);
}

TEST(PoolingSystem, ANameNoEntryHasGivesNothingAndTouchesNothing) {
  GameHarness h;
  PoolScene s(h, false, true, 2);
  // Passed to the failing calls to show that they attach nothing to it.
  SceneObject& parent = h.Make("Parent");
  EXPECT_EQ(s.pool->GetPooledItem("crate"), nullptr) << "names match exactly";
  EXPECT_EQ(s.pool->InstantiateAPS("Box"), nullptr);
  EXPECT_EQ(s.pool->InstantiateAPS("Box", &parent), nullptr);
  EXPECT_EQ(s.pool->InstantiateAPS("Box", Vector3{1, 2, 3}, Quaternion::Identity(), &parent), nullptr);
  EXPECT_EQ(s.List().size(), 2u);
  for (auto& copy : s.List()) EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_TRUE(parent.Children().empty());
}

// The pool starts with one copy and none is given back, so the later calls also show that freshly
// made copies are placed correctly.
TEST(PoolingSystem, PlacingVariantsPutTheCopyWhereAsked) {
  GameHarness h;
  PoolScene s(h, true, true, 1);
  SceneObject& parent = h.Make("Parent");
  parent.SetPosition({10, 0, 0});
  // A quarter turn about y takes forward from +z to +x, the direction expected of `p`.
  Quaternion turn = Quaternion::Euler(0, 90, 0);

  SceneObject* p = s.pool->InstantiateAPS("Crate", Vector3{1, 2, 3}, turn);
  EXPECT_EQ(p->Position(), Vector3(1, 2, 3));
  EXPECT_LT(Vector3::Distance(p->Forward(), {1, 0, 0}), 1e-5f);
  // A second Vector3 is a direction to face, not a set of Euler angles.
  SceneObject* d = s.pool->InstantiateAPS("Crate", Vector3{0, 0, 0}, Vector3{-1, 0, 0});
  EXPECT_LT(Vector3::Distance(d->Forward(), {-1, 0, 0}), 1e-5f) << "facing along the direction";
  // A 2D position leaves z at 0.
  SceneObject* f = s.pool->InstantiateAPS("Crate", Vector2{4, 5}, Quaternion::Identity());
  EXPECT_EQ(f->Position(), Vector3(4, 5, 0));
  // The position is in world space even with a parent: under a parent at x = 10 the copy still
  // ends up at x = 12, not 22.
  SceneObject* c = s.pool->InstantiateAPS("Crate", Vector3{12, 1, 0}, turn, &parent);
  EXPECT_EQ(c->Parent(), &parent);
  EXPECT_LT(Vector3::Distance(c->Position(), {12, 1, 0}), 1e-5f);
  EXPECT_TRUE(c->ActiveInHierarchy());
  SceneObject* u = s.pool->InstantiateAPS("Crate", &parent);
  EXPECT_EQ(u->Parent(), &parent);
  EXPECT_TRUE(u->ActiveSelf());
}

// A negative delay must act before any frame has run. The others are looked at 0.04 seconds before
// and after they fall due, for a delay of 2 at 1.96 and 2.04, so that rounding in the summed frame
// times does not matter.
TEST(PoolingSystem, DestroyApsTakesOutAtOnceOrAfterItsDelay) {
  struct Case {
    float delay;
    float activeUntil;  // seconds it stays in play
  };
  for (auto c : {Case{-1, 0}, Case{2, 2}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.delay);
    GameHarness h(0.02f);
    PoolScene s(h, true, true, 1);
    SceneObject* copy = s.pool->InstantiateAPS("Crate");
    PoolingSystem::DestroyAPS(copy, c.delay);
    if (c.activeUntil > 0) {
      h.StepSeconds(c.activeUntil - 0.04f);
      EXPECT_TRUE(copy->ActiveSelf());
      h.StepSeconds(0.08f);
    }
    EXPECT_FALSE(copy->ActiveSelf());
  }
}

TEST(PoolingSystem, ExtensionsTakeOutTheSecondObjectWhenThereIsOne) {
  GameHarness h;
  PoolScene s(h, true, true, 2);
  SceneObject* a = s.pool->InstantiateAPS("Crate");
  SceneObject* b = s.pool->InstantiateAPS("Crate");
  // With a second object given, the first is left in play; it is taken out only when the second is
  // null.
  PoolingSystemExtensions::DestroyAPS(a, b, -1);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  PoolingSystemExtensions::DestroyAPS(a, nullptr, -1);
  EXPECT_FALSE(a->ActiveSelf());
}

TEST(PoolingSystem, InstanceIsTheScenesPoolUntilItIsDestroyed) {
  GameHarness h;
  EXPECT_EQ(PoolingSystem::Instance(), nullptr);
  PoolScene first(h, true, false, 1);
  PoolScene second(h, true, false, 1);
  // With two pools alive, the earlier one is the instance.
  EXPECT_EQ(PoolingSystem::Instance(), first.pool);
  Destroy(first.pool->Owner());
  // The step lets the destruction finish before the instance is looked up again.
  h.Step();
  EXPECT_EQ(PoolingSystem::Instance(), second.pool);
}

TEST(PoolingSystem, EffectAndSoundShortcutsActOnlyWhenThePartIsThere) {
  GameHarness h;
  SceneObject& fx = h.Make("Fx");
  auto& ps = fx.Add<ParticleSystem>();
  // Stopped so that the particles counted below come from PlayEffect alone.
  ps.Stop();
  PoolingSystemExtensions::PlayEffect(&fx, 7);
  EXPECT_EQ(ps.ParticleCount(), 7);
  SceneObject& speaker = h.Make("Speaker");
  auto& source = speaker.Add<AudioSource>();
  source.SetClip(ClipLibrary::Get("horn"));
  PoolingSystemExtensions::PlaySound(&speaker);
  EXPECT_EQ(source.OneShotCount(), 1);
  EXPECT_FALSE(source.IsPlaying()) << "a one-shot, not the source's own clip";
  SceneObject& bare = h.Make("Bare");
  // An object without the parts, and no object at all, must be accepted quietly; there is nothing
  // to compare, getting through the calls is the test.
  PoolingSystem::PlayEffect(&bare, 3);
  PoolingSystem::PlaySound(&bare);
  PoolingSystem::PlaySound(nullptr);
}

}  // namespace
}  // namespace platform::testing
