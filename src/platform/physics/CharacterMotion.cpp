// Moving a character controller: push out of anything it overlaps, rise by
// the step height, slide sideways along what it meets, then come down again
// (plus any requested fall) and note where it touched.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace bullet;

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxPushOuts = 4;
constexpr float kMinSkin = 0.001f;

// True when a Bullet object stands for colliders of `character`'s own tree
// (its hit boxes, the body that carries them): a character never bumps into
// its own parts.
bool partOf(const btCollisionObject* o, const Transform& character) {
    const ObjectRecord* r = recordOf(o);
    if (!r) return false;
    const Component* owner = nullptr;
    if (r->collider) owner = r->collider->collider;
    else if (r->body) owner = r->body->body;
    if (!owner) return false;
    const Transform& t = owner->transform();
    return &t == &character || t.isChildOf(character);
}

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal{};
};

// The nearest solid surface in the way, ignoring the controller itself and
// surfaces it is already leaving.
struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    const Transform& character;
    btVector3 direction;
    SolidSweep(const btCollisionObject* s, const Transform& c, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), character(c), direction((to - from).normalized()) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy) &&
               !partOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), character);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        btVector3 n = inWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, inWorldSpace);
    }
};

// The deepest overlap of the controller with a solid, as a push out of it.
struct DeepestOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    const Transform& character;
    btVector3 push{0, 0, 0};
    btScalar depth = 0;
    DeepestOverlap(const btCollisionObject* s, const Transform& c) : self(s), character(c) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = -cp.getDistance();
        if (d <= depth) return 0;
        depth = d;
        // The normal points from the second object to the first.
        push = (w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * d;
        return 0;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               !partOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), character);
    }
};

class CapsuleMover {
public:
    CapsuleMover(btCollisionWorld& world, btCollisionObject& self, const CharacterController& cc)
        : world_(world),
          self_(self),
          character_(cc.transform()),
          shape_(static_cast<const btConvexShape&>(*self.getCollisionShape())),
          skin_(std::max(cc.skinWidth, kMinSkin)),
          stepOffset_(std::max(cc.stepOffset, 0.f)),
          walkable_(std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * kDeg2Rad)) {}

    // Moves the capsule centre from `start` by `motion`; returns where it ends.
    Vec3 run(Vec3 start, Vec3 motion, uint32_t& flags) {
        Vec3 p = pushOut(start);
        Vec3 sideways{motion.x, 0, motion.z};
        bool walking = sideways.sqrLength() > 1e-12f;
        float lift = walking && motion.y <= 0 ? stepOffset_ : 0.f;
        float rise = std::max(motion.y, 0.f) + lift;
        if (rise > 0) {
            SweepHit h;
            Vec3 top = straight(p, Vec3::up(), rise, h);
            if (h.hit) flags |= kCollidedAbove;
            lift = std::min(lift, top.y - p.y);
            p = top;
        }
        if (walking) p = slideSideways(p, sideways, flags);
        float drop = lift + std::max(-motion.y, 0.f);
        if (drop > 0) p = comeDown(p, drop, flags);
        place(p);
        return p;
    }

private:
    void place(Vec3 centre) {
        self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
        world_.updateSingleAabb(&self_);
    }

    SweepHit sweep(Vec3 from, Vec3 dir, float distance) {
        btTransform a(btQuaternion::getIdentity(), toBt(from));
        btTransform b(btQuaternion::getIdentity(), toBt(from + dir * distance));
        SolidSweep cb(&self_, character_, a.getOrigin(), b.getOrigin());
        world_.convexSweepTest(&shape_, a, b, cb, 0.f);
        if (!cb.hasHit()) return {};
        btVector3 n = cb.m_hitNormalWorld;
        return {true, cb.m_closestHitFraction * distance, n.fuzzyZero() ? Vec3{} : fromBt(n.normalized())};
    }

    // Up to `distance` along `dir`, stopping a skin short of what is hit.
    Vec3 straight(Vec3 p, Vec3 dir, float distance, SweepHit& hit) {
        hit = sweep(p, dir, distance + skin_);
        if (!hit.hit) return p + dir * distance;
        return p + dir * std::clamp(hit.distance - skin_, 0.f, distance);
    }

    Vec3 slideSideways(Vec3 p, Vec3 motion, uint32_t& flags) {
        Vec3 remaining = motion;
        for (int i = 0; i < kMaxSlides && remaining.sqrLength() > 1e-10f; ++i) {
            float len = remaining.length();
            Vec3 dir = remaining / len;
            SweepHit h;
            Vec3 next = straight(p, dir, len, h);
            if (!h.hit) return next;
            float travelled = (next - p).length();
            p = next;
            Vec3 n = h.normal;
            if (n.y >= walkable_) {
                flags |= kCollidedBelow;
            } else {
                flags |= n.y < -0.5f ? kCollidedAbove : kCollidedSides;
                // Too steep to walk: treat it as an upright wall.
                Vec3 flat{n.x, 0, n.z};
                if (flat.sqrLength() > 1e-8f && n.y > 0) n = flat.normalized();
            }
            remaining = dir * (len - travelled);
            float into = Vec3::dot(remaining, n);
            if (into < 0) remaining -= n * into;
        }
        return p;
    }

    // Down onto walkable ground. Steep surfaces (a ledge's edge, a cliff)
    // are slid off rather than stood on, so the step climb cannot ratchet
    // the capsule up something taller than a step.
    Vec3 comeDown(Vec3 p, float drop, uint32_t& flags) {
        Vec3 remaining = Vec3::down() * drop;
        for (int i = 0; i < kMaxSlides && remaining.sqrLength() > 1e-10f; ++i) {
            float len = remaining.length();
            Vec3 dir = remaining / len;
            SweepHit h;
            Vec3 next = straight(p, dir, len, h);
            float travelled = (next - p).length();
            p = next;
            if (!h.hit) break;
            if (h.normal.y >= walkable_) {
                flags |= kCollidedBelow;
                break;
            }
            flags |= kCollidedSides;
            remaining = dir * (len - travelled);
            float into = Vec3::dot(remaining, h.normal);
            if (into < 0) remaining -= h.normal * into;
        }
        return p;
    }

    Vec3 pushOut(Vec3 p) {
        for (int i = 0; i < kMaxPushOuts; ++i) {
            place(p);
            DeepestOverlap cb(&self_, character_);
            world_.contactTest(&self_, cb);
            if (cb.depth <= 1e-4f) break;
            p += fromBt(cb.push);
        }
        return p;
    }

    btCollisionWorld& world_;
    btCollisionObject& self_;
    const Transform& character_;
    const btConvexShape& shape_;
    float skin_;
    float stepOffset_;
    float walkable_;  // cosine of the slope limit
};

}  // namespace

uint32_t PhysicsWorld::moveController(CharacterController& cc, Vec3 motion) {
    syncQueries();
    Transform& t = cc.transform();
    ColliderState* cs = cc.state_;
    if (!cs || cs->placement != Placement::Standalone) {
        // A controller without a capsule (radius 0) moves without collisions.
        t.setPosition(t.position() + motion);
        return kCollidedNone;
    }
    // From the transform: code may have placed the object since the last sync.
    Vec3 centre = fromBt(colliderWorldPose(cc).getOrigin());
    uint32_t flags = kCollidedNone;
    CapsuleMover mover(state_->world, *cs->object, cc);
    Vec3 end = mover.run(centre, motion, flags);
    t.setPosition(t.position() + (end - centre));
    return flags;
}

}  // namespace platform
