// PhysicsWorld: the engine system that runs rigid-body physics (on Bullet)
// in the engine's fixed step and answers ray casts and overlap queries.
//
//   engine.addSystem<PhysicsWorld>();          // gravity (0, -9.81, 0)
//   auto* world = engine.findSystem<PhysicsWorld>();
//   RaycastHit hit;
//   if (world->raycast(origin, direction, 500.f, hit)) hit.collider->...
//
// Each fixed step: bodies and colliders take their poses from transforms
// (kinematic bodies follow them; code that moves a dynamic body's transform
// teleports it), move requests and forces apply, Bullet steps once, dynamic
// bodies write their poses back, and new contacts are reported after the
// step: onTriggerEnter when a trigger overlaps a collider and at least one
// side has a body (or is a character controller); onCollisionEnter on the
// first touch of two solid colliders with at least one dynamic body. Each
// new pair is reported once, to the components of both colliders' objects
// and of the objects holding their bodies; a pair that separates (for more
// than two steps) and touches again is reported again. Triggers riding fast
// bodies sweep their path, so a rocket cannot jump over a thin target.
//
// A body's centre of mass is its object's origin. Colliders find their body
// when they or the body are enabled; moving a collider to another parent
// at run time is not noticed until it is disabled and enabled again.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

class btDynamicsWorld;

namespace platform {

class Collider;
class RigidBody;
class Terrain;
class CharacterController;
namespace bullet {
struct WorldState;
}

class PhysicsWorld : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::FixedStep; }
    // The longest ray or sweep; "no limit" means this far.
    static constexpr float kMaxDistance = 100000.f;

    // Works for the running engine (Engine::current()).
    PhysicsWorld();
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(float dt) override;
    void sceneUnloaded() override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // ---- queries. The first query of a frame, and any after colliders come
    // or go, bring the world up to date with the scene first. A ray that
    // starts inside a collider does not hit that collider.
    // The nearest hit along a ray within maxDistance. Triggers are skipped
    // unless hitTriggers. `direction` need not be unit length.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = false);
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit) { return raycast(origin, direction, kMaxDistance, hit); }
    // Every collider along the ray (one hit each, its nearest), nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxDistance,
                                       bool hitTriggers = false);
    // The nearest hit between two points.
    bool linecast(Vec3 from, Vec3 to, RaycastHit& hit, bool hitTriggers = false);
    // A sphere swept along a ray: the first collider it would touch.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    bool hitTriggers = false);
    // Colliders touching a sphere, in the order they were added.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers = false);

    // The first active terrain, or null.
    Terrain* activeTerrain() const;

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Bullet's own world, for tools and benchmarks that compare against it.
    // Call syncQueries() first so it holds every registered collider.
    btDynamicsWorld* nativeWorld();
    void syncQueries();

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;

    // Called by components as they are enabled and disabled.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    // Slides a character controller's capsule by `motion` and places its
    // object there; returns the CollisionFlags it met.
    uint32_t moveController(CharacterController& c, Vec3 motion);
    // Adopts the enabled components of a scene that existed before this system.
    void adoptExisting();

    Engine& engine_;
    std::unique_ptr<bullet::WorldState> state_;
};

}  // namespace platform
