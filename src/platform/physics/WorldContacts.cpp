// Collecting the touches of a step: Bullet's contact points, and sweeps
// for triggers riding fast bodies.
#include "platform/physics/BulletBridge.h"

namespace platform::bullet {

namespace {

// Everything a moving trigger passes over in one step.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    const ColliderState& trigger;
    struct Hit {
        ColliderState* collider;
        Vec3 point, normal;
    };
    std::vector<Hit> hits;
    explicit TriggerSweep(const ColliderState& t) : trigger(t) {
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kSolidGroups | kTriggerGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        ObjectRecord* r = recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && r->body != trigger.body && r->collider != &trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        ObjectRecord* record = recordOf(r.m_hitCollisionObject);
        ColliderState* cs = record ? record->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1)
                                   : nullptr;
        if (cs) {
            btVector3 n = inWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({cs, fromBt(r.m_hitPointLocal), fromBt(n)});
        }
        return m_closestHitFraction;  // keep going: every touch counts
    }
};

}  // namespace

// A trigger riding a fast body (a rocket) could jump over a thin target
// between two steps; sweep its shape along the step's path instead.
void WorldState::sweepFastTriggers() {
    if (ridingTriggers == 0) return;
    for (auto& bsp : bodies) {
        BodyState& bs = *bsp;
        if (!bs.inWorld || bs.ridingTriggers == 0) continue;
        const btTransform& end = bs.rigid->getWorldTransform();
        btScalar moved = (end.getOrigin() - bs.locked.getOrigin()).length();
        for (ColliderState* cs : bs.members) {
            if (cs->placement != Placement::Standalone || !cs->isTrigger() || !cs->shape->isConvex()) continue;
            btVector3 centre;
            btScalar radius = 0;
            cs->shape->getBoundingSphere(centre, radius);
            if (moved < radius) continue;  // the overlap test of the step sees it
            // Its pose now (the body has written back) and the same offset
            // from the body's pose at the start of the step.
            btTransform to = colliderWorldPose(*cs->collider);
            btTransform from = bs.locked * end.inverseTimes(to);
            TriggerSweep cb(*cs);
            world.convexSweepTest(static_cast<const btConvexShape*>(cs->shape.get()), from, to, cb, 0.f);
            for (const auto& h : cb.hits) contacts.observe(cs, h.collider, -ContactTracker::kSweptDepth, h.point, h.normal);
        }
    }
}

std::vector<ContactSample> WorldState::newContacts() {
    contacts.begin();
    sweepFastTriggers();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        ObjectRecord* r0 = recordOf(m->getBody0());
        ObjectRecord* r1 = recordOf(m->getBody1());
        if (!r0 || !r1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* a = r0->colliderAt(pt.m_index0);
            ColliderState* b = r1->colliderAt(pt.m_index1);
            if (!a || !b) continue;
            contacts.observe(a, b, pt.getDistance(), fromBt(pt.getPositionWorldOnB()), fromBt(pt.m_normalWorldOnB));
        }
    }
    return contacts.finish();
}

}  // namespace platform::bullet
