#include "platform/physics/BulletWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

const ProxyInfo* InfoOf(const btCollisionObject* o) {
  // The user pointer is stored as a ProxyInfo*, so it must be read back as exactly that type
  // before any cast to a derived proxy.
  return o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
}

// The collider behind a Bullet object; `part` names the compound child of a body.
const ColliderProxy* PartOf(const ProxyInfo& info, int part) {
  // A lone collider ignores `part`. For a body the index selects from `parts`; with -1, a body of
  // one part still has a clear answer, while a body of three gives null and the caller drops the
  // contact.
  if (info.kind == ProxyInfo::Kind::Collider) return static_cast<const ColliderProxy*>(&info);
  const auto& parts = static_cast<const BodyProxy&>(info).parts;
  if (part >= 0 && static_cast<size_t>(part) < parts.size()) return parts[static_cast<size_t>(part)];
  return parts.size() == 1 ? parts[0] : nullptr;
}

// An inactive member can stay in the Bullet world until a sync hands it to a stale list, so
// queries have to ask the component itself.
bool Alive(const ProxyInfo& info) {
  if (info.kind == ProxyInfo::Kind::Collider)
    return static_cast<const ColliderProxy&>(info).collider->IsActiveAndEnabled();
  return static_cast<const BodyProxy&>(info).rb->IsActiveAndEnabled();
}

bool WantPair(const ProxyInfo& a, const ProxyInfo& b, const LayerMatrix& layers) {
  if (!layers.Collide(a.layer, b.layer)) return false;
  // A null owner means that nothing carries the object, so two unowned colliders must not count as
  // belonging together.
  if (a.owner && a.owner == b.owner) return false;
  if (a.dynamic || b.dynamic) return true;
  // Without a dynamic side there is nothing to push, so only trigger overlaps matter. A kinematic
  // body against a static wall is dropped, and so is a static trigger against that wall; a static
  // trigger against the kinematic body is kept.
  return (a.trigger || b.trigger) && (a.moving || b.moving);
}

// With this callback installed, Bullet's pair cache asks it instead of comparing group and mask
// bits. It reads the layer matrix by reference, but pairs that already exist are not asked about
// again when the matrix changes.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ProxyInfo* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ProxyInfo* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && WantPair(*a, *b, layers_);
  }

 private:
  const LayerMatrix& layers_;
};

// Each step can be undone (xor with a shifted copy, multiplication by an odd number), so different
// inputs give different outputs. Zero maps to zero.
uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Fingerprints of an object's chain of ancestors: `lineage` changes when the chain does,
// `placement` also when any placement along it changes.
struct Lineage {
  uint64_t lineage = 0, placement = 0;
};

// Walks from the object up to its root, feeding each result into the next round, so the order of
// the ancestors counts as well as their ids. Equal hashes are taken to mean that nothing changed.
Lineage LineageOf(const SceneObject& o) {
  Lineage k;
  for (const SceneObject* s = &o; s; s = s->Parent()) {
    uint64_t id = TriggerTracker::Key(s->Id());
    k.lineage = Mix(k.lineage ^ id);
    // The version of every ancestor goes in, so moving a grandparent changes the value for all
    // objects below it without touching them.
    k.placement = Mix(k.placement ^ id ^ (s->PlacementVersion() * 0x9e3779b97f4a7c15ull));
  }
  return k;
}


int GroupOf(int layer) { return static_cast<int>(LayerMatrix::Bit(layer)); }

// Bullet reads a mass of 0 as immovable, so a dynamic body gets at least this much: a mass of 0 or
// -5 becomes 1e-4.
constexpr float kMinMass = 1e-4f;

// A dynamic body that has stayed below Bullet's sleeping speeds this long asks to sleep
// (its island sleeps once every member asks). Bullet waits 2 s, which keeps a field of
// dropped loot awake and costing for seconds after the last piece came to rest.
constexpr float kSleepAfter = 0.2f;

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<PairFilter>(layers_)) {
  world_->setGravity(ToBt(gravity_));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Sleeping and static objects keep their bounds; we update what we move ourselves.
  world_->setForceUpdateAllAabbs(false);
  // New pairs are looked for once a step, tree against tree, rather than each time a body's
  // bounds move: many pieces moving at once (a burst of loot) cost less that way.
  broadphase_->m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
  // Normally empty by now (every collider leaves in OnDisable); Bullet must not be left
  // holding objects we free.
  for (auto& p : colliders_) {
    // `colliders_` and `bodies_` are declared after `world_` and therefore destroyed before it, so
    // whatever is still inside has to be taken out here.
    if (p->object && p->object->isInWorld()) world_->removeRigidBody(p->object.get());
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->body->isInWorld()) world_->removeRigidBody(b->body.get());
    b->rb->proxy_ = nullptr;
  }
}

// --- membership ------------------------------------------------------------------------

void BulletWorld::AddCollider(Collider& c) {
  // `proxy_` doubles as the membership mark: it must be null on joining, and RemoveCollider
  // returns early when it is null.
  assert(!c.proxy_);
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->character = dynamic_cast<CharacterBody*>(&c) != nullptr;
  p->slot = colliders_.size();
  c.proxy_ = p.get();
  ColliderProxy& ref = *p;
  colliders_.push_back(std::move(p));
  Watch(ref, c.Owner());
  // Forced, because a new proxy has no shape and no Bullet object yet, whatever its remembered
  // values compare to.
  Refresh(ref, true);
  // Colliders below a character body move with it from now on.
  if (ref.character) RelinkSubtree(c.Owner());
}

void BulletWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  Detach(*p);
  // Cleared before the carried colliders are refreshed below; otherwise Desired would still find
  // this character and attach them to it again.
  c.proxy_ = nullptr;
  Unwatch(*p, c.Owner());
  // The dirty list holds raw pointers, so the entry must go before the proxy is freed.
  if (p->dirty) std::erase(dirtyColliders_, p);
  if (p->character)
    for (auto& other : colliders_)
      if (other.get() != p && other->owner == p) Refresh(*other, true);
  // Removal swaps with the last entry to avoid shifting: taking slot 1 out of four moves the proxy
  // of slot 3 to slot 1, and its `slot` must follow. For the last slot the swap changes nothing.
  size_t slot = p->slot;
  std::swap(colliders_[slot], colliders_.back());
  colliders_[slot]->slot = slot;
  colliders_.pop_back();
}

void BulletWorld::AddBody(RigidBody& rb) {
  assert(!rb.proxy_);
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.kind = ProxyInfo::Kind::Body;
  b.rb = &rb;
  b.moving = true;
  // A body owns itself, and the colliders it carries get the same owner, which lets WantPair
  // reject pairs within one body.
  b.owner = &b;
  const SceneObject& o = rb.Owner();
  b.layer = LayerMatrix::Clamp(o.Layer());
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  // The mass of 1 and the empty compound are placeholders: ApplyBodySettings sets the real mass,
  // and RelinkSubtree brings in the parts.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(static_cast<ProxyInfo*>(&b));
  btTransform t = ToBt(o.Position(), o.Rotation());
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.placement = LineageOf(o).placement;
  b.slot = bodies_.size();
  // Must be set before RelinkSubtree, since Desired recognizes a body that has joined by its
  // `proxy_`.
  rb.proxy_ = &b;
  bodies_.push_back(std::move(owned));
  // `simulated_` runs parallel to `bodies_`, and ApplyBodySettings writes to this slot, so the
  // entry has to exist first.
  simulated_.push_back(0);
  if (!scene_) scene_ = &rb.GetWorld();
  ApplyBodySettings(b);
  // Velocities are restored after the settings, because a change between kinematic and dynamic
  // zeroes them. The rebuilds that follow keep the kind and so leave them alone.
  if (b.dynamic) {
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  // Colliders on this object and below it may so far be static or belong to a body further up, so
  // all of them look for their carrier again.
  RelinkSubtree(o);
}

void BulletWorld::RemoveBody(RigidBody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  // Saved on the component, so a body that leaves and joins again later carries on with its old
  // motion.
  rb.velocity_ = FromBt(b->body->getLinearVelocity());
  rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  rb.proxy_ = nullptr;
  // Taken out before the parts are refreshed, since that replaces the child shapes its compound
  // still points to.
  if (b->body->isInWorld()) world_->removeRigidBody(b->body.get());
  Unwatch(*b, rb.Owner());
  if (b->dirty) std::erase(dirtyBodies_, b);
  // Its parts and the colliders it carried find their new place; the compound goes with it.
  for (ColliderProxy* part : b->parts) part->body = nullptr;
  b->parts.clear();
  for (auto& p : colliders_)
    if (p->owner == b) Refresh(*p, true);
  size_t slot = b->slot;
  std::swap(bodies_[slot], bodies_.back());
  // Both arrays must make the same move, or WriteBack would read the flag of a different body.
  simulated_[slot] = simulated_.back();
  simulated_.pop_back();
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
}

void BulletWorld::RelinkSubtree(const SceneObject& root) {
  for (const auto& comp : root.Components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->proxy_) Refresh(*c->proxy_, true);
  for (const SceneObject* child : root.Children()) RelinkSubtree(*child);
}

// Finds what carries a collider: the nearest object, starting with its own, that holds a joined
// rigid body or character. On a single object the component order decides.
BulletWorld::Attachment BulletWorld::Desired(const ColliderProxy& p) const {
  const Collider& c = *p.collider;
  // A character owns itself and does not become part of a body, even if a rigid body sits on the
  // same object or above it.
  if (p.character) return {nullptr, true, &p};
  for (const SceneObject* s = &c.Owner(); s; s = s->Parent()) {
    for (const auto& comp : s->Components()) {
      if (auto* rb = dynamic_cast<const RigidBody*>(comp.get()); rb && rb->proxy_) {
        // Only a solid collider on the body's own object joins the compound. Triggers and
        // colliders on child objects keep a Bullet object of their own, which is carried along and
        // shares the body's owner.
        if (s == &c.Owner() && !c.isTrigger) return {rb->proxy_, true, rb->proxy_};
        return {nullptr, true, rb->proxy_};
      }
      if (auto* cb = dynamic_cast<const CharacterBody*>(comp.get()); cb && cb->proxy_)
        return {nullptr, true, cb->proxy_};
    }
  }
  // With no carrier the collider is static and has no owner.
  return {};
}

// --- following the objects -------------------------------------------------------------

void BulletWorld::Refresh(ColliderProxy& p, bool force) {
  const Collider& c = *p.collider;
  const SceneObject& o = c.Owner();
  Lineage k = LineageOf(o);
  bool moved = force || k.placement != p.placement;
  // The cached scale holds as long as no placement along the chain has changed.
  Vector3 scale = moved ? o.LossyScale() : p.scale;
  ColliderShape shape = c.ScaledShape(scale);
  Vector3 offset = Vector3::Scale(scale, c.center);
  bool trigger = c.isTrigger && !p.character;
  int layer = LayerMatrix::Clamp(o.Layer());
  // The layer counts just for a collider with its own object, because a part takes the layer of
  // its body. A changed lineage forces a new search, as reparenting may put another body above.
  bool relink = force || p.relink || k.lineage != p.lineage || trigger != p.trigger || (!p.body && layer != p.layer);
  bool reshaped = !(shape == p.built);
  bool reoffset = !(offset == p.offset);
  if (!moved && !relink && !reshaped && !reoffset) return;  // the usual case
  p.placement = k.placement;
  p.lineage = k.lineage;
  p.scale = scale;
  p.offset = offset;
  p.relink = false;

  // Without a reason to relink the present attachment stands, which saves the walk up the
  // ancestors.
  Attachment want = relink ? Desired(p) : Attachment{p.body, p.moving, p.owner};
  // Three outcomes, by cost. A new shape, carrier, trigger state or layer rebuilds the attachment;
  // a new offset on a part rebuilds just the compound; otherwise a free collider is simply placed
  // again. A part whose object merely moved needs nothing here, since Sync moves the body.
  bool rehome = force || reshaped || want.body != p.body || want.moving != p.moving || want.owner != p.owner ||
                trigger != p.trigger || (!want.body && layer != p.layer);
  if (rehome) {
    // Comes before the shape is replaced, because the Bullet object or the compound still points
    // to the old one.
    Detach(p);
    p.built = shape;
    p.shape = MakeBulletShape(shape);
    p.trigger = trigger;
    p.moving = want.moving;
    p.owner = want.owner;
    p.layer = want.body ? want.body->layer : layer;
    Attach(p, want.body);
  } else if (p.body) {
    if (reoffset) RebuildCompound(*p.body);
  } else {
    Place(p);
  }
}

// Gives the collider its place in Bullet, either as a part of `body` or, when that is null, as an
// object of its own. It expects Detach to have run and the proxy's shape, layer and owner to be
// set.
void BulletWorld::Attach(ColliderProxy& p, BodyProxy* body) {
  if (body) {
    p.body = body;
    p.dynamic = body->dynamic;
    body->parts.push_back(&p);
    RebuildCompound(*body);
    return;
  }
  p.dynamic = false;
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
  p.object = std::make_unique<btRigidBody>(info);
  btRigidBody& obj = *p.object;
  // Kinematic objects pass their movement on to what they touch, while static ones are taken as
  // still. The flags must be set before addRigidBody, which sorts static objects out and puts them
  // to sleep on joining.
  int flags = p.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found, which CollectTriggerPairs relies on, but the solver does not push
  // anything apart.
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj.setCollisionFlags(flags);
  obj.setUserPointer(static_cast<ProxyInfo*>(&p));
  const SceneObject& o = p.collider->Owner();
  btTransform t = ToBt(o.TransformPoint(p.collider->center), o.Rotation());
  obj.setWorldTransform(t);
  obj.setInterpolationWorldTransform(t);
  world_->addRigidBody(&obj, GroupOf(p.layer), -1);
  // Static solids sleep (Bullet's default); triggers and carried colliders stay awake so
  // that their pairs are looked at every step.
  if (p.moving || p.trigger) obj.forceActivationState(DISABLE_DEACTIVATION);
  if (!p.trigger) WakeTouching(obj);
}

// Undoes either form of attachment and does nothing for a collider that has none. Neighbours are
// woken before the removal because Bullet drops the manifolds that name them along with the
// object.
void BulletWorld::Detach(ColliderProxy& p) {
  if (p.object) {
    if (!p.trigger) WakeTouching(*p.object);  // what rested on it falls
    world_->removeRigidBody(p.object.get());
    p.object.reset();
  }
  if (BodyProxy* b = p.body) {
    p.body = nullptr;
    std::erase(b->parts, &p);
    RebuildCompound(*b);
  }
}

void BulletWorld::Place(ColliderProxy& p) {
  btRigidBody& obj = *p.object;
  const SceneObject& o = p.collider->Owner();
  btTransform t = ToBt(o.TransformPoint(p.collider->center), o.Rotation());
  obj.setWorldTransform(t);
  // A carried collider keeps its last transform as the start of the step, so Bullet sees
  // its velocity; a static one just jumps.
  if (!p.moving) obj.setInterpolationWorldTransform(t);
  // The world does not refresh bounds of sleeping or static objects by itself, so without this
  // call queries and pairs would use the old place.
  world_->updateSingleAabb(&obj);
  // The manifolds still date from the last step, so this wakes what lay against the collider at
  // its old place.
  if (!p.moving && !p.trigger) WakeTouching(obj);
}

void BulletWorld::RebuildCompound(BodyProxy& b) {
  if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
  for (ColliderProxy* part : b.parts)
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->offset)), part->shape.get());
  // A body of one centred collider (a loot piece) collides as that shape: Bullet
  // tests a compound through a child algorithm and a tree per pair even for one child,
  // which is most of what a field of loose pieces costs.
  bool single = b.parts.size() == 1 && b.parts[0]->offset == Vector3{};
  b.body->setCollisionShape(single ? b.parts[0]->shape.get() : compound.get());
  b.compound = std::move(compound);
  ApplyBodySettings(b);
}

void BulletWorld::ApplyBodySettings(BodyProxy& b, bool rejoin) {
  const RigidBody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const bool inWorld = body.isInWorld();
  bool wasDynamic = b.dynamic;
  b.dynamic = !rb.isKinematic_;
  for (ColliderProxy* part : b.parts) part->dynamic = b.dynamic;
  if (b.dynamic) {
    float mass = std::max(rb.mass_, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!b.parts.empty()) b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(body.getCollisionFlags() &
                           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
  } else {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  if (wasDynamic != b.dynamic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Damping per second: a drag d keeps exp(-d) of the speed after one second.
  body.setDamping(1 - std::exp(-std::max(rb.drag_, 0.0f)), 1 - std::exp(-std::max(rb.angularDrag_, 0.0f)));
  body.setAngularFactor(rb.freezeRotation_ ? 0 : 1);
  body.updateInertiaTensor();
  const bool park = ShouldPark(b);
  // Leaving the world costs a pass over every pair Bullet holds (its pair cache has no
  // index by object), so a field of landing loot, each piece turning dynamic, grew with
  // the square of the pieces. A body whose settings drop none of its pairs stays: same
  // layer, and not turning kinematic (a dynamic body is paired with more than a kinematic
  // one, never with less).
  const bool stay = inWorld && !rejoin && !park && !(wasDynamic && !b.dynamic) &&
                    body.getBroadphaseHandle()->m_collisionFilterGroup == GroupOf(b.layer);
  if (inWorld && !stay) world_->removeRigidBody(&body);
  if (park) {
    b.parked = true;
    Unwatch(b, rb.Owner());
    b.awake = false;
    simulated_[b.slot] = 0;
    return;
  }
  if (b.parked) {
    b.parked = false;
    PlaceBody(b);
  }
  Watch(b, rb.Owner());
  if (!stay) {
    world_->addRigidBody(&body, GroupOf(b.layer), -1);
  } else if (!wasDynamic && b.dynamic) {
    // The pairs it now wants (with static ground) are found by looking again where it is.
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    broadphase_->setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher_.get());
  }
  body.setGravity(b.dynamic && rb.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (b.dynamic) {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  } else {
    body.forceActivationState(DISABLE_DEACTIVATION);
  }
  b.awake = b.dynamic;
  simulated_[b.slot] = b.dynamic ? 1 : 0;
}

// Scans every manifold of the world, so the cost grows with all pairs, not with this object's. A
// manifold can exist before shapes touch, so near neighbours may wake too.
void BulletWorld::WakeTouching(const btCollisionObject& object) {
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void BulletWorld::Watch(ProxyInfo& p, SceneObject& o) {
  // The `watched` flag keeps the object's counter balanced: repeated calls add or take one watch
  // at most.
  if (p.watched) return;
  p.watched = true;
  o.AddWatch(1);
  if (!scene_) scene_ = &o.GetWorld();
}

void BulletWorld::Unwatch(ProxyInfo& p, SceneObject& o) {
  if (!p.watched) return;
  p.watched = false;
  o.AddWatch(-1);
}

void BulletWorld::MarkChanged(const SceneObject& o) {
  for (const auto& comp : o.Components()) {
    if (auto* c = Component::As<Collider>(comp.get())) {
      if (ColliderProxy* p = c->proxy_; p && !p->dirty) {
        p->dirty = true;
        dirtyColliders_.push_back(p);
      }
    } else if (auto* rb = Component::As<RigidBody>(comp.get())) {
      if (BodyProxy* b = rb->proxy_; b && !b->dirty && !b->parked) {
        b->dirty = true;
        dirtyBodies_.push_back(b);
      }
    }
  }
  for (const SceneObject* child : o.Children())
    if (child->WatchedBelow() > 0) MarkChanged(*child);
}

bool BulletWorld::ShouldPark(const BodyProxy& b) const {
  if (!b.parts.empty()) return false;
  if (!b.dynamic) return true;
  // A dynamic body with no collider at all still falls; one whose colliders are all off
  // waits for them.
  for (const auto& comp : b.rb->Owner().Components())
    if (comp->HasKind(kColliderKind) && !comp->HasKind(kCharacterBodyKind)) return true;
  return false;
}

void BulletWorld::PlaceBody(BodyProxy& b) {
  const SceneObject& o = b.rb->Owner();
  btTransform t = ToBt(o.Position(), o.Rotation());
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  // Recorded so that the next Sync does not take this placement for a new move.
  b.placement = LineageOf(o).placement;
}

void BulletWorld::Sync(std::vector<Collider*>* staleColliders, std::vector<RigidBody*>* staleBodies) {
  if (scene_) {
    scene_->TakeWatchedChanges(changes_);
    // Changes are kept as ids, and an id that no longer resolves to a scene object is skipped.
    for (ObjectId id : changes_)
      if (auto* o = dynamic_cast<SceneObject*>(Object::Resolve(id))) MarkChanged(*o);
  }
  // In list order, as a walk over every member would meet them: Bullet's results depend on
  // the order objects are updated in (its tree and pair order), so a run stays the same.
  auto bySlot = [](const auto* a, const auto* b) { return a->slot < b->slot; };
  std::sort(dirtyBodies_.begin(), dirtyBodies_.end(), bySlot);
  std::sort(dirtyColliders_.begin(), dirtyColliders_.end(), bySlot);
  // A member found dead by a sync without a stale list stays listed for the next one.
  size_t keptBodies = 0;
  // Kept entries are packed to the front while reading: if just the second of three is dead and
  // there is no stale list, it moves to index 0 and the list shrinks to one.
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyProxy& b = *dirtyBodies_[i];
    const RigidBody& rb = *b.rb;
    if (!rb.IsActiveAndEnabled()) {
      if (staleBodies) {
        staleBodies->push_back(b.rb);
        b.dirty = false;
      } else {
        dirtyBodies_[keptBodies++] = &b;
      }
      continue;
    }
    b.dirty = false;
    if (b.parked) continue;
    const SceneObject& o = rb.Owner();
    // Bullet fixes the group on joining, so a new layer means taking the body out and adding it
    // again. The parts take the layer over too, as contacts are checked part by part.
    if (int layer = LayerMatrix::Clamp(o.Layer()); layer != b.layer) {
      b.layer = layer;
      for (ColliderProxy* part : b.parts) part->layer = layer;
      ApplyBodySettings(b);
    }
    uint64_t placement = LineageOf(o).placement;
    // WriteBack stores the hash after moving an object, so a simulated move ends here and is not
    // treated as a teleport that would wake the body.
    if (placement == b.placement) continue;
    b.placement = placement;
    btTransform t = ToBt(o.Position(), o.Rotation());
    if (b.dynamic) {
      b.body->setCenterOfMassTransform(t);  // a teleport
      b.body->activate(true);
    } else {
      b.body->setWorldTransform(t);  // Bullet derives the kinematic velocity from the jump
    }
    world_->updateSingleAabb(b.body.get());
  }
  dirtyBodies_.resize(keptBodies);
  size_t keptColliders = 0;
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    ColliderProxy& p = *dirtyColliders_[i];
    if (!p.collider->IsActiveAndEnabled()) {
      if (staleColliders) {
        staleColliders->push_back(p.collider);
        p.dirty = false;
      } else {
        dirtyColliders_[keptColliders++] = &p;
      }
      continue;
    }
    p.dirty = false;
    Refresh(p, false);
  }
  dirtyColliders_.resize(keptColliders);
  // Shape fields are plain values that code may change at any time: compare them, for
  // every collider that is not resting in a sleeping body.
  for (auto& owned : colliders_) {
    ColliderProxy& p = *owned;
    // Still dirty at this point means inactive and kept for a later sync.
    if (p.dirty) continue;
    if (p.body && p.body->dynamic && !p.body->body->isActive()) continue;
    const Collider& c = *p.collider;
    bool trigger = c.isTrigger && !p.character;
    // The cached scale is enough, since a change of placement comes in through the dirty list
    // above.
    bool same = c.ScaledShape(p.scale) == p.built && Vector3::Scale(p.scale, c.center) == p.offset &&
                trigger == p.trigger && (p.body || LayerMatrix::Clamp(c.Owner().Layer()) == p.layer);
    if (!same && c.IsActiveAndEnabled()) Refresh(p, false);
  }
}

void BulletWorld::Step(float dt) {
  // A manifold keeps old points that it only re-measures, which goes wrong for shapes
  // that jump (code moves them): trigger pairs start each step with no points, so the
  // step finds exactly the contacts of the present placements.
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const ProxyInfo* a = InfoOf(m->getBody0());
    const ProxyInfo* b = InfoOf(m->getBody1());
    if ((a && a->trigger) || (b && b->trigger)) m->clearManifold();
  }
  world_->stepSimulation(dt, 0);
  // Flagged now, the island goes to sleep in the next step's island pass.
  for (size_t i = 0; i < simulated_.size(); ++i) {
    if (!simulated_[i]) continue;
    btRigidBody& body = *bodies_[i]->body;
    if (body.getActivationState() == ACTIVE_TAG && body.getDeactivationTime() > kSleepAfter)
      body.setActivationState(WANTS_DEACTIVATION);
  }
}

void BulletWorld::WriteBack() {
  // A flag a body, in list order: the kinematic and parked ones (a bag's stack) are
  // skipped without touching their proxies.
  for (size_t i = 0; i < simulated_.size(); ++i) {
    if (!simulated_[i]) continue;
    BodyProxy& b = *bodies_[i];
    bool awake = b.body->isActive();
    // The step that puts a body to sleep still moved it.
    if (!awake && !b.awake) continue;
    // Remembering the last state gives a body one more write after it falls asleep, and then none
    // until it wakes.
    b.awake = awake;
    SceneObject& o = b.rb->Owner();
    const btTransform& t = b.body->getWorldTransform();
    o.SetPosition(FromBt(t.getOrigin()));
    o.SetRotation(FromBt(t.getRotation()));
    b.placement = LineageOf(o).placement;
    // Parts sit on the body's own object, so they share its hash and are not refreshed for this
    // move.
    for (ColliderProxy* part : b.parts) part->placement = b.placement;
    world_->updateSingleAabb(b.body.get());  // queries before the next step see it here
  }
}

// Reads the contacts left by the last step. A pair can be appended more than once when a body is
// involved, because several points may belong to the same two colliders.
void BulletWorld::CollectTriggerPairs(std::vector<TriggerTracker::Pair>& out) const {
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const ProxyInfo* a = InfoOf(m->getBody0());
    const ProxyInfo* b = InfoOf(m->getBody1());
    if (!a || !b || !(a->trigger || b->trigger)) continue;
    // Between two plain colliders one touching point says it all; a body's points may
    // each belong to another of its colliders.
    bool perPoint = a->kind == ProxyInfo::Kind::Body || b->kind == ProxyInfo::Kind::Body;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() >= 0) continue;  // near, not touching
      // For a compound, Bullet stores the child index with the point, and that index leads to the
      // collider it belongs to.
      const ColliderProxy* pa = PartOf(*a, pt.m_index0);
      const ColliderProxy* pb = PartOf(*b, pt.m_index1);
      if (!pa || !pb || pa == pb || !(pa->trigger || pb->trigger) || !(pa->moving || pb->moving)) continue;
      // The pair filter judged whole objects; here the rules are applied again to the two
      // colliders of this point.
      if ((pa->owner && pa->owner == pb->owner) || !layers_.Collide(pa->layer, pb->layer)) continue;
      if (!pa->collider->IsActiveAndEnabled() || !pb->collider->IsActiveAndEnabled()) continue;
      out.push_back(TriggerTracker::MakePair(*pa->collider, *pb->collider));
      if (!perPoint) break;
    }
  }
}

// --- queries ---------------------------------------------------------------------------

namespace {

class RayFilter : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {
    // The default ray against round shapes is off by millimetres.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ProxyInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return info && (triggers_ || !info->trigger) && (mask_ & LayerMatrix::Bit(info->layer)) && Alive(*info);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // Returning the current closest fraction rejects a hit and lets the ray go on, so an inactive
    // part does not hide what lies behind it.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* p = PartOf(*InfoOf(r.m_collisionObject), part);
    if (!p || !p->collider->IsActiveAndEnabled()) return m_closestHitFraction;
    // Set together with the base class's fraction and normal, so that `hit` names the collider of
    // the closest accepted result.
    hit = p->collider;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  Collider* hit = nullptr;

 private:
  uint32_t mask_;
  bool triggers_;
};

class SweepFilter : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepFilter(const ColliderProxy& self, const btVector3& from, const btVector3& to, const LayerMatrix& layers)
      : ClosestConvexResultCallback(from, to), self_(self), layers_(layers), direction_((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ProxyInfo* info = InfoOf(o);
    // The sweep starts inside the collider's own object, which would otherwise be hit at once.
    // Triggers do not block motion.
    if (!info || o == self_.object.get() || info->trigger) return false;
    if (self_.owner && info->owner == self_.owner) return false;
    return layers_.Collide(self_.layer, info->layer) && Alive(*info);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // The normal is brought to world space before it meets the direction. Moving down onto a floor
    // gives -1 and counts; moving along it gives 0 and does not.
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along or leaving a surface (also from inside it) is no hit.
    if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* p = PartOf(*InfoOf(r.m_hitCollisionObject), part);
    if (!p || !p->collider->IsActiveAndEnabled()) return m_closestHitFraction;
    hit = p->collider;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  Collider* hit = nullptr;

 private:
  const ColliderProxy& self_;
  const LayerMatrix& layers_;
  btVector3 direction_;
};

// Rays longer than this are cut; far hits are measured again over a short stretch, since
// a hit fraction of a very long ray is coarse.
constexpr float kMaxRay = 1e5f;
constexpr float kRefineBeyond = 100.0f;

}  // namespace

std::optional<RaycastHit> BulletWorld::CastRay(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                                               bool hitTriggers) const {
  if (!(maxDistance > 0)) return std::nullopt;  // also NaN
  float length = std::min(maxDistance, kMaxRay);
  // Casts between two distances along the ray and reports the hit measured from the origin: from
  // 499 to 501, a fraction of 0.5 means 500.
  auto cast = [&](float from, float to) -> std::optional<RaycastHit> {
    btVector3 a = ToBt(origin + dir * from), b = ToBt(origin + dir * to);
    RayFilter cb(a, b, mask, hitTriggers);
    world_->rayTest(a, b, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit;
    hit.distance = from + (to - from) * static_cast<float>(cb.m_closestHitFraction);
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    return hit;
  };
  std::optional<RaycastHit> hit = cast(0, length);
  // A hit at 500 is cast again from 499 to 501, where the same fraction error is far smaller in
  // length. If the short ray misses, the first result stands.
  if (hit && length > kRefineBeyond && hit->distance > 2) {
    if (auto fine = cast(hit->distance - 1, std::min(hit->distance + 1, length))) hit = fine;
  }
  return hit;
}

std::optional<BulletWorld::SweepHit> BulletWorld::Sweep(const ColliderProxy& self, Vector3 from,
                                                       Vector3 motion) const {
  // A part of a body has no Bullet object of its own and cannot be swept.
  assert(self.object && self.shape->isConvex());
  btQuaternion rotation = self.object->getWorldTransform().getRotation();
  btTransform a(rotation, ToBt(from)), b(rotation, ToBt(from + motion));
  SweepFilter cb(self, a.getOrigin(), b.getOrigin(), layers_);
  world_->convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), a, b, cb);
  if (!cb.hasHit() || !cb.hit) return std::nullopt;
  return SweepHit{cb.hit, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld).Normalized(),
                  static_cast<float>(cb.m_closestHitFraction)};
}

// --- settings --------------------------------------------------------------------------

void BulletWorld::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bodies ignore the world's gravity because of their flag, so each gets it directly and is
  // woken, or a sleeping one would not react.
  for (auto& b : bodies_)
    if (b->dynamic && b->rb->useGravity_) {
      b->body->setGravity(ToBt(gravity));
      b->body->activate(true);
    }
}

void BulletWorld::SetLayerCollision(int a, int b, bool collide) {
  if (layers_.Collide(a, b) == collide) return;
  layers_.Set(a, b, collide);
  // Bullet filters a pair when it first appears: every object joins afresh.
  for (auto& p : colliders_)
    if (p->object) {
      world_->removeRigidBody(p->object.get());
      world_->addRigidBody(p->object.get(), GroupOf(p->layer), -1);
      if (p->moving || p->trigger) p->object->forceActivationState(DISABLE_DEACTIVATION);
    }
  for (auto& b : bodies_) ApplyBodySettings(*b, true);
}

}  // namespace platform
