// Keeping Bullet's world in step with the scene: registration, which body
// each collider belongs to, shapes in the world and their poses.
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"

namespace platform::bullet {

namespace {

template <class T>
void swapRemove(std::vector<T*>& list, T& item) {
    size_t slot = item.slot;
    if (slot + 1 != list.size()) {
        std::swap(list[slot], list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

// First of two stages: prefetchTargets() reads pointers out of this state, so the state has to be
// on its way into the cache before that.
void prefetchState(const ColliderState& cs) {
    __builtin_prefetch(&cs);
    __builtin_prefetch(&cs.applied);
}

void prefetchTargets(const ColliderState& cs) {
    // The trigger flag and the box, sphere or capsule fields that end the
    // object; a collider asked through its virtual call needs its first
    // line too.
    constexpr size_t kAuthoredEnd = std::max({sizeof(BoxCollider), sizeof(SphereCollider), sizeof(CapsuleCollider)});
    __builtin_prefetch(&cs.collider->isTrigger);
    __builtin_prefetch(reinterpret_cast<const char*>(cs.collider) + kAuthoredEnd - 1);
    if (cs.authored == AuthoredKind::Other) __builtin_prefetch(cs.collider);
    cs.transform->prefetchFrameFields();
}

AuthoredKind authoredKindOf(const Collider& c) {
    const std::type_info& type = typeid(c);
    if (type == typeid(BoxCollider)) return AuthoredKind::Box;
    if (type == typeid(SphereCollider)) return AuthoredKind::Sphere;
    if (type == typeid(CapsuleCollider)) return AuthoredKind::Capsule;
    return AuthoredKind::Other;
}

// The same shape as Collider::shape(). A crowd's colliders lie far apart
// in memory, and the virtual call would read each one's first line (its
// vtable) for nothing else.
ColliderShape authoredShape(const ColliderState& cs) {
    const Collider& c = *cs.collider;
    switch (cs.authored) {
        case AuthoredKind::Box: return static_cast<const BoxCollider&>(c).BoxCollider::shape();
        case AuthoredKind::Sphere: return static_cast<const SphereCollider&>(c).SphereCollider::shape();
        case AuthoredKind::Capsule: return static_cast<const CapsuleCollider&>(c).CapsuleCollider::shape();
        case AuthoredKind::Other: break;
    }
    return c.shape();
}

// A character controller's capsule stays upright whatever its object's turn.
btTransform standalonePose(const ColliderState& cs, const ColliderShape& shape) {
    btTransform pose = shapeWorldPose(*cs.transform, shape);
    if (cs.isCharacter) pose.setBasis(btMatrix3x3::getIdentity());
    return pose;
}

}  // namespace

// The table is symmetric, and must stay so: a pair is made only if each side's mask holds the
// other's group, so a bit added to one row does nothing until the other row has it too. Static
// colliders, for instance, pair with triggers on bodies but not with triggers standing alone.
int maskFor(int group) {
    switch (group) {
        case kStatic: return kQuery | kDynamic | kTriggerOnBody;
        case kDynamic: return kQuery | kStatic | kDynamic | kKinematic | kTriggerAlone | kTriggerOnBody | kCharacter;
        case kKinematic: return kQuery | kDynamic | kTriggerAlone | kTriggerOnBody;
        case kTriggerAlone: return kQuery | kDynamic | kKinematic | kTriggerOnBody | kCharacter;
        case kTriggerOnBody:
            return kQuery | kStatic | kDynamic | kKinematic | kTriggerAlone | kTriggerOnBody | kCharacter;
        case kCharacter: return kQuery | kDynamic | kTriggerAlone | kTriggerOnBody;
        default: return kQuery;
    }
}

// Resolves a Bullet hit in three ways: a standalone object names its collider, a body using its
// one shape directly ignores the index, and a compound looks the index up. The result can be null,
// also for a child slot emptied by unplace() and not yet rebuilt.
ColliderState* ObjectRecord::colliderAt(int childIndex) const {
    if (collider) return collider;
    if (body && body->direct) return body->children.empty() ? nullptr : body->children.front();
    if (!body || childIndex < 0 || static_cast<size_t>(childIndex) >= body->children.size()) return nullptr;
    return body->children[static_cast<size_t>(childIndex)];
}

bool ColliderState::hasDynamicBody() const { return body && body->inWorld && !body->kinematic(); }

// Pairs come only from the group rules and never from two parts of one body.
class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // With a filter callback installed Bullet no longer does its own group test, so both
        // directions are tested here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* r0 = recordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        auto* r1 = recordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Two colliders without a body both hold null here, which must not count as sharing one. A
        // trigger riding a body names that body in its record, so it never pairs with its own
        // carrier.
        return !(r0 && r1 && r0->body && r0->body == r1->body);
    }
};

WorldState::WorldState()
    : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    filter = std::make_unique<OverlapFilter>();
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(toBt(gravity));
    // Static shapes only get new bounds when they move (see syncCollider).
    world.setForceUpdateAllAabbs(false);
    // A moved shape's new pairs are found once per step, tree against tree,
    // instead of one tree query per move: a crowd moves thousands of hit
    // boxes a step. Pairs may come in another order; contacts are reported
    // sorted, so nothing the game sees changes.
    broadphase.m_deferedcollide = true;
    // A moving box's tree volume reaches half its size ahead of it, so a
    // running soldier's box is put back into the tree every few steps
    // instead of every step (each time from the root, through thousands of
    // boxes in a crowd). Volumes only pick candidates: every query and
    // contact still tests the shapes themselves.
    broadphase.m_prediction = 0.5f;
}

WorldState::~WorldState() {
    for (BodyState* b : bodies) removeFromWorld(*b);
    for (ColliderState* c : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
    // Bodies first: their compounds point at the colliders' shapes.
    for (BodyState* b : bodies) bodyPool.release(*b);
    for (ColliderState* c : colliders) colliderPool.release(*c);
}

// ---- registration

ColliderState& WorldState::addCollider(Collider& c) {
    ColliderState* cs = &colliderPool.make();
    cs->collider = &c;
    cs->transform = &c.transform();
    cs->id = nextColliderId++;
    cs->slot = colliders.size();
    cs->isTerrain = dynamic_cast<Terrain*>(&c) != nullptr;
    cs->isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    cs->authored = authoredKindOf(c);
    cs->record.collider = cs;
    if (cs->isTerrain) terrains.push_back(cs);
    colliders.push_back(cs);
    structureDirty = true;
    return *cs;
}

void WorldState::removeCollider(ColliderState& cs) {
    terrains.erase(std::remove(terrains.begin(), terrains.end(), &cs), terrains.end());
    detach(cs);
    unplace(cs);
    swapRemove(colliders, cs);
    colliderPool.release(cs);
    structureDirty = true;
}

BodyState& WorldState::addBody(RigidBody& b) {
    BodyState* bs = &bodyPool.make();
    bs->body = &b;
    bs->transform = &b.transform();
    bs->slot = bodies.size();
    bs->record.body = bs;
    // The new body may take over colliders below it from static or from an
    // ancestor's body.
    for (Collider* c : b.object().getComponentsInChildren<Collider>())
        if (c->state_) c->state_->needsAttach = true;
    bodies.push_back(bs);
    structureDirty = true;
    return *bs;
}

void WorldState::removeBody(BodyState& bs) {
    for (ColliderState* cs : std::vector<ColliderState*>(bs.members)) {
        detach(*cs);
        cs->needsAttach = true;
    }
    if (bs.rigid) {
        btVector3 lo, hi;
        bs.rigid->getAabb(lo, hi);
        removeFromWorld(bs);
        wakeAround(lo, hi);
    }
    swapRemove(bodies, bs);
    bodyPool.release(bs);
    structureDirty = true;
}

// ---- which body a collider belongs to

BodyState* WorldState::nearestBody(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the closest body wins. A RigidBody that
    // is not simulated has no state and is passed over in favour of one further up.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (RigidBody* b : t->object().getComponents<RigidBody>())
            if (b->state_) return b->state_;
    return nullptr;
}

void WorldState::attach(ColliderState& cs) {
    cs.needsAttach = false;
    // Terrains and character controllers stand alone even below a rigid body.
    BodyState* want = (cs.isTerrain || cs.isCharacter) ? nullptr : nearestBody(*cs.collider);
    // An unchanged owner keeps its placement, which avoids rebuilding the body's compound.
    if (want == cs.body) return;
    detach(cs);
    cs.body = want;
    cs.record.body = want;
    if (want) want->members.push_back(&cs);
    // A collider that had no body may still be standing in the world as a static object; the next
    // place() removes that before using the new owner.
    cs.needsPlace = true;
}

void WorldState::detach(ColliderState& cs) {
    if (!cs.body) return;
    // Must run before the body pointer is cleared: unplace() needs it to empty the child slot.
    unplace(cs);
    auto& m = cs.body->members;
    m.erase(std::remove(m.begin(), m.end(), &cs), m.end());
    cs.body = nullptr;
    cs.record.body = nullptr;
    cs.needsPlace = true;
}

// ---- shapes in the world

void WorldState::unplace(ColliderState& cs) {
    switch (cs.placement) {
        case Placement::Standalone: {
            if (cs.isTrigger() && cs.body) {
                --cs.body->ridingTriggers;
                --ridingTriggers;
            }
            if (!cs.isTrigger()) wakeAround(*cs.object);
            world.removeCollisionObject(cs.object.get());
            cs.object.reset();
            cs.shape.reset();
            break;
        }
        case Placement::Child: {
            BodyState& bs = *cs.body;
            if (cs.childIndex >= 0 && static_cast<size_t>(cs.childIndex) < bs.children.size())
                bs.children[static_cast<size_t>(cs.childIndex)] = nullptr;
            // The compound still points at the shape until it is rebuilt.
            bs.retiredShapes.push_back(std::move(cs.shape));
            bs.compoundDirty = true;
            if (bs.rigid) bs.rigid->activate(true);
            break;
        }
        case Placement::None: cs.shape.reset(); break;
    }
    cs.childIndex = -1;
    cs.placement = Placement::None;
    cs.needsPlace = true;
    structureDirty = true;
}

void WorldState::place(ColliderState& cs, const AppliedShape& want) {
    unplace(cs);
    cs.applied = want;
    cs.needsPlace = false;
    cs.shape = buildShape(cs, want);
    if (!cs.shape) return;  // degenerate: out of the world until it grows
    if (!want.trigger && cs.body) {
        cs.placement = Placement::Child;
        cs.body->compoundDirty = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(cs.shape.get());
    object->setUserPointer(&cs.record);
    object->setFriction(kFriction);
    object->setWorldTransform(standalonePose(cs, want.shape));
    int group = kStatic;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (cs.isCharacter) {
        group = kCharacter;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (want.trigger) {
        group = cs.body ? kTriggerOnBody : kTriggerAlone;
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (cs.body) {
            ++cs.body->ridingTriggers;
            ++ridingTriggers;
        }
    }
    object->setCollisionFlags(flags);
    world.addCollisionObject(object.get(), group, maskFor(group));
    // Static solids may rest; triggers and characters must stay awake so
    // their overlaps keep being computed.
    object->forceActivationState(group == kStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    cs.object = std::move(object);
    cs.placement = Placement::Standalone;
    if (group == kStatic) wakeAround(*cs.object);
}

// A collider whose transform has not moved since its last sync keeps its
// world scale and pose, and so does its body (the body's object is the
// collider's or an ancestor: a move there moves the collider's transform
// too). Only its authored shape can have changed then.
bool WorldState::unmovedSinceSync(const ColliderState& cs) const {
    // Terrains always take the full path, since their heights can change without any move. A
    // change of owner also rules out the shortcut.
    return cs.poseSeen && !cs.needsPlace && !cs.isTerrain && cs.body == cs.seenBody &&
           cs.transform->poseVersion() == cs.seenPose;
}

// A collider that moved reads its transform's world pose once and its
// authored shape once. A compound child (every animated hit box, every
// step) is posed from its chain instead (syncChildFromChain).
void WorldState::syncCollider(ColliderState& cs) {
    const Collider& c = *cs.collider;
    const ColliderShape shape = authoredShape(cs);
    if (syncChildFromChain(cs, shape)) return;
    if (unmovedSinceSync(cs)) {
        const bool trigger = c.isTrigger && !cs.isCharacter;
        if (trigger == cs.applied.trigger && shape == cs.applied.shape) return;
    }
    const Transform& t = *cs.transform;
    AppliedShape want;
    want.shape = shape;
    const Vec3 scale = t.lossyScale();
    want.scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    want.trigger = c.isTrigger && !cs.isTerrain && !cs.isCharacter;
    if (cs.isTerrain) {
        auto& terrain = static_cast<const Terrain&>(c);
        want.terrainVersion = terrain.dataVersion() * 131u + static_cast<unsigned>(terrain.resolution) * 7u +
                              static_cast<unsigned>(terrain.heights.size());
    }
    bool placed = cs.needsPlace || !(want == cs.applied);
    if (placed) place(cs, want);

    // Nothing moved since the last sync: the pose in Bullet is current.
    const uint32_t own = t.poseVersion();
    const uint32_t body = cs.body ? cs.body->transform->poseVersion() : 0;
    if (!placed && cs.poseSeen && !cs.chainPose && own == cs.seenPose && body == cs.seenBodyPose &&
        cs.body == cs.seenBody)
        return;
    cs.poseSeen = true;
    cs.chainPose = false;
    cs.seenPose = own;
    cs.seenBodyPose = body;
    cs.seenBody = cs.body;

    if (cs.placement == Placement::Standalone) {
        btTransform pose = standalonePose(cs, shape);
        if (nearlySame(pose, cs.object->getWorldTransform())) return;
        bool solidStatic = !cs.isTrigger() && !cs.isCharacter;
        if (solidStatic) wakeAround(*cs.object);
        cs.object->setWorldTransform(pose);
        world.updateSingleAabb(cs.object.get());
        if (solidStatic) wakeAround(*cs.object);
    } else if (cs.placement == Placement::Child && !cs.body->compoundDirty) {
        moveChild(cs, childLocalPose(cs, *cs.body));
    }
}

// A placed compound child whose shape, trigger flag and world scale stand:
// while the local poses between it and its body hold, so does its pose in
// the compound, wherever the body goes. The scale is checked as composed
// along the chain; a change of it (or of the shape) takes the full sync,
// which rebuilds the shape and reads the world scale, so the chain's scale
// stays fresh and a later scaling above it still moves the chain's version.
bool WorldState::syncChildFromChain(ColliderState& cs, const ColliderShape& shape) {
    if (cs.placement != Placement::Child || !cs.poseSeen || cs.needsPlace || cs.body != cs.seenBody ||
        cs.body->compoundDirty || cs.transform == cs.body->transform)
        return false;
    const Collider& c = *cs.collider;
    if ((c.isTrigger && !cs.isCharacter) != cs.applied.trigger || !(shape == cs.applied.shape)) return false;
    BodyChain chain;
    if (!chain.collect(*cs.transform, *cs.body->transform)) return false;
    const uint32_t version = chain.version();
    if (cs.chainPose && version == cs.seenPose) return true;
    const BodyChain::Placed placed = chain.place(*cs.body->transform, shape, &linkPoses);
    const Vec3 scale{std::fabs(placed.scale.x), std::fabs(placed.scale.y), std::fabs(placed.scale.z)};
    if (!(scale == cs.applied.scale)) return false;
    cs.chainPose = true;
    cs.seenPose = version;
    moveChild(cs, placed.pose);
    return true;
}

void WorldState::moveChild(ColliderState& cs, const btTransform& local) {
    btCompoundShape& compound = *cs.body->compound;
    if (nearlySame(local, compound.getChildTransform(cs.childIndex))) return;
    if (cs.body->direct) {
        cs.body->compoundDirty = true;  // no longer centred on the body: needs the compound
        return;
    }
    compound.updateChildTransform(cs.childIndex, local, false);
    cs.body->childMoved = true;
}

// ---- one step

void WorldState::syncScene() {
    syncColliders();
    for (BodyState* bs : bodies) syncBody(*bs);
    structureDirty = false;
}

void WorldState::syncSceneForStep(float dt) {
    syncColliders();
    // A body's requests touch only that body, never what a later body's
    // sync reads, so applying them in the same walk changes nothing.
    for (BodyState* bs : bodies) {
        syncBody(*bs);
        if (bs->inWorld) applyBodyRequests(*bs, dt);
    }
    structureDirty = false;
}

void WorldState::syncColliders() {
    linkPoses.nextPass();
    if (structureDirty)
        for (ColliderState* cs : colliders)
            if (cs->needsAttach) attach(*cs);
    // Most colliders have not moved: their sync costs little more than
    // reaching their state, collider and transform, so those are fetched a
    // few colliders ahead.
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count) prefetchState(*colliders[i + 8]);
        if (i + 4 < count) prefetchTargets(*colliders[i + 4]);
        ColliderState& cs = *colliders[i];
        syncCollider(cs);
        // A body's hit boxes are usually registered one after another: after
        // the last of them, the body's bounds are taken while the compound's
        // children are still in the cache. Nothing before the body's own sync
        // reads those bounds but a wake test, and a body whose child moved is
        // woken anyway.
        BodyState* body = cs.body;
        if (body && body->childMoved && (i + 1 == count || colliders[i + 1]->body != body)) boundChildMoves(*body);
    }
}

void WorldState::boundChildMoves(BodyState& bs) {
    if (bs.compoundDirty || !bs.rigid) return;  // its sync rebuilds it
    bs.compound->recalculateBoundsFromSizes();
    bs.rigid->activate(true);
    bs.childMoved = false;
}

void WorldState::syncBody(BodyState& bs) {
    if (bs.compoundDirty || !bs.rigid) {
        rebuildBody(bs);
    } else {
        if (bs.childMoved) boundChildMoves(bs);
        applyBodySettings(bs);
    }
    syncBodyPose(bs);
}

// ---- waking

void WorldState::wakeAround(const btVector3& lo, const btVector3& hi) {
    // The broadphase finds the bodies near the box without walking them all
    // (its boxes hold the bodies' own); each is then tested as before.
    struct Near : btBroadphaseAabbCallback {
        btVector3 lo, hi;
        bool process(const btBroadphaseProxy* proxy) override {
            // Returning true tells the broadphase to go on. Objects that are not rigid bodies
            // upcast to null and are skipped, as are kinematic bodies and those already awake.
            auto* rigid = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
            ObjectRecord* record = rigid ? recordOf(rigid) : nullptr;
            BodyState* bs = record ? record->body : nullptr;
            if (!bs || bs->rigid.get() != rigid || !bs->inWorld || bs->kinematic() || rigid->isActive()) return true;
            const btVector3 pad(0.05f, 0.05f, 0.05f);
            btVector3 a, b;
            rigid->getAabb(a, b);
            // The broadphase's boxes can be larger than the body, so its own bounds decide. The 5
            // cm padding bridges small resting gaps: a body whose underside is at 1.03 reaches
            // down to 0.98 and wakes for a box ending at 1.00.
            if (TestAabbAgainstAabb2(a - pad, b + pad, lo, hi)) rigid->activate(true);
            return true;
        }
    } near;
    near.lo = lo;
    near.hi = hi;
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    // The search box gets the same padding, otherwise the broadphase could leave out a body that
    // the test above would accept.
    broadphase.aabbTest(lo - pad, hi + pad, near);
}

void WorldState::wakeAround(const btCollisionObject& o) {
    btVector3 lo, hi;
    // Computed from the shape and the current transform, so it is right straight after a move,
    // before the broadphase has been told.
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    wakeAround(lo, hi);
}

}  // namespace platform::bullet
