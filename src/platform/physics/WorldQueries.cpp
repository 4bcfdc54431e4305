// Ray casts, sphere casts and overlap tests against the physics world.
#include <algorithm>
#include <unordered_map>

#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

using namespace bullet;

namespace {

// Solids are always hit, triggers on request. Bullet checks the filter from both sides, which
// works because maskFor() includes kQuery for every group.
int queryMask(bool hitTriggers) { return kSolidGroups | (hitTriggers ? kTriggerGroups : 0); }

// The collider behind a hit: the object's own, or a compound's child.
ColliderState* colliderOfHit(const btCollisionObject* object, int shapeIndex) {
    ObjectRecord* record = recordOf(object);
    return record ? record->colliderAt(shapeIndex) : nullptr;
}

// -1 stands for "no part given". colliderAt() ignores the index for standalone colliders and
// directly used shapes, and refuses -1 for a compound.
int shapeIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// A local normal is turned by the object's rotation. A near-zero normal is returned as it is,
// since normalizing it would divide by almost nothing.
btVector3 worldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    return n.fuzzyZero() ? n : n.normalized();
}

// Keeps the closest hit by lowering m_closestHitFraction, which also lets Bullet skip whatever
// lies farther along the ray.
struct NearestRay : btCollisionWorld::RayResultCallback {
    ColliderState* hit = nullptr;
    btVector3 normal{0, 0, 0};
    explicit NearestRay(bool hitTriggers) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = queryMask(hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        ColliderState* cs = colliderOfHit(r.m_collisionObject, shapeIndexOf(r.m_localShapeInfo));
        // A hit without a collider leaves the fraction alone, so it cannot hide a real collider
        // behind it.
        if (!cs) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = cs;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace);
        return r.m_hitFraction;
    }
};

struct RayHitRecord {
    ColliderState* collider;
    btScalar fraction;
    btVector3 normal;
};

// Collects hits without shortening the ray. One collider can appear several times, for example a
// ray crossing several triangles of a heightfield; raycastAll() reduces these to one.
struct EveryRay : btCollisionWorld::RayResultCallback {
    std::vector<RayHitRecord> hits;
    explicit EveryRay(bool hitTriggers) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = queryMask(hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
        ColliderState* cs = colliderOfHit(r.m_collisionObject, shapeIndexOf(r.m_localShapeInfo));
        if (cs) {
            m_collisionObject = r.m_collisionObject;
            hits.push_back({cs, r.m_hitFraction, worldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorldSpace)});
        }
        return m_closestHitFraction;  // stays 1: keep collecting
    }
};

// The sweep counterpart of NearestRay. It also records the contact point, because the point
// touched by a moving sphere does not lie on the path of its centre.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    ColliderState* hit = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    explicit NearestSweep(bool hitTriggers) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = queryMask(hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        ColliderState* cs = colliderOfHit(r.m_hitCollisionObject, shapeIndexOf(r.m_localShapeInfo));
        // A farther hit is turned away here as well, so the stored collider, point and normal
        // always belong to the smallest fraction accepted so far.
        if (!cs || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = cs;
        // Despite the field's name, Bullet delivers this point in world space.
        point = r.m_hitPointLocal;
        normal = worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorldSpace);
        return r.m_hitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    std::vector<ColliderState*> found;
    Overlaps(const btCollisionObject* p, bool hitTriggers) : probe(p) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = queryMask(hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are near but still apart; a positive distance is such a
        // gap.
        if (cp.getDistance() > 0) return 0;
        // The probe can come as either side of the pair, so the collider is looked up on the other
        // one, with that side's index.
        bool probeFirst = w0->getCollisionObject() == probe;
        ColliderState* cs = probeFirst ? colliderOfHit(w1->getCollisionObject(), index1)
                                       : colliderOfHit(w0->getCollisionObject(), index0);
        // Bullet calls this for each contact point, so a collider touched at several points would
        // otherwise be listed repeatedly.
        if (cs && std::find(found.begin(), found.end(), cs) == found.end()) found.push_back(cs);
        return 0;
    }
};

// The body is null for a collider that belongs to none, such as static ground.
RaycastHit makeHit(ColliderState& cs, Vec3 point, Vec3 normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = cs.collider;
    hit.body = cs.body ? cs.body->body : nullptr;
    return hit;
}

// A ray's unit direction and usable length; false when there is no ray.
bool rayOf(Vec3 direction, float maxDistance, Vec3& unit, float& length) {
    float len = direction.length();
    // Refuses zero-length and NaN directions before the division, and distances that are zero,
    // negative or NaN.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    unit = direction / len;
    // The cap also turns an infinite distance into an end point that can be computed.
    length = std::min(maxDistance, PhysicsWorld::kMaxDistance);
    return true;
}

}  // namespace

// Returns false without touching hit when there is no ray or nothing is struck. An unusable ray
// leaves before syncQueries(), so it costs no sync.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers) {
    Vec3 dir;
    float length;
    if (!rayOf(direction, maxDistance, dir, length)) return false;
    syncQueries();
    NearestRay cb(hitTriggers);
    state_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    if (!cb.hit) return false;
    // The fraction runs over the capped length: 0.25 of a 40 m ray is 10 m.
    float distance = cb.m_closestHitFraction * length;
    hit = makeHit(*cb.hit, origin + dir * distance, fromBt(cb.normal), distance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> out;
    Vec3 dir;
    float length;
    if (!rayOf(direction, maxDistance, dir, length)) return out;
    syncQueries();
    EveryRay cb(hitTriggers);
    state_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    // One hit per collider, its nearest.
    std::unordered_map<ColliderState*, size_t> nearest;
    std::vector<RayHitRecord> unique;
    for (const RayHitRecord& h : cb.hits) {
        // The map remembers each collider's place in unique. Hits A 0.6, B 0.3, A 0.4 leave A 0.4
        // and B 0.3, which the sort turns into B, A.
        auto [it, inserted] = nearest.try_emplace(h.collider, unique.size());
        if (inserted) unique.push_back(h);
        else if (h.fraction < unique[it->second].fraction) unique[it->second] = h;
    }
    // Equal fractions are ordered by collider id, so the result does not depend on the order in
    // which Bullet visits objects.
    std::sort(unique.begin(), unique.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    out.reserve(unique.size());
    for (const RayHitRecord& h : unique) {
        float distance = h.fraction * length;
        out.push_back(makeHit(*h.collider, origin + dir * distance, fromBt(h.normal), distance));
    }
    return out;
}

// raycast() normalizes the direction, so the raw difference will do. Two equal points make no ray
// and give false.
bool PhysicsWorld::linecast(Vec3 from, Vec3 to, RaycastHit& hit, bool hitTriggers) {
    return raycast(from, to - from, (to - from).length(), hit, hitTriggers);
}

// The reported distance is how far the centre travels, not how far away the point is: a sphere of
// radius 0.5 sent straight at a wall 10 m away reports 9.5, with the point on the wall.
bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              bool hitTriggers) {
    Vec3 dir;
    float length;
    // Without a positive radius the sweep becomes a plain ray; NaN takes this path too.
    if (!(radius > 0)) return raycast(origin, direction, maxDistance, hit, hitTriggers);
    if (!rayOf(direction, maxDistance, dir, length)) return false;
    syncQueries();
    btSphereShape sphere(radius);
    NearestSweep cb(hitTriggers);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * length));
    state_->world.convexSweepTest(&sphere, from, to, cb, 0.f);
    if (!cb.hit) return false;
    hit = makeHit(*cb.hit, fromBt(cb.point), fromBt(cb.normal), cb.m_closestHitFraction * length);
    return true;
}

// Tests a temporary object against the world without adding it, so no pairs or contacts of the
// simulation are left behind. A radius that is not positive finds nothing.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    syncQueries();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Overlaps cb(&probe, hitTriggers);
    state_->world.contactTest(&probe, cb);
    // Ordering by id makes the list repeatable; Bullet's visiting order is not something to rely
    // on.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderState* cs : cb.found) out.push_back(cs->collider);
    return out;
}

}  // namespace platform
