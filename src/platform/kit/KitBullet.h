// KitBullet: a rifle bullet. It flies along its object's forward direction
// at `speed`, ray-casting the whole path of each frame before it moves, so it
// cannot pass through a thin collider however long the frame. On the first
// solid collider it meets (skipping the shooter's own, see `ignoreTag`):
//   1. pushes the collider's rigid body, if any, with a force of flight
//      direction x hitForce at the hit point;
//   2. spawns the particles: those of the struck object's hit receivers, or
//      the bullet's own when no receiver brings any (hit particles at the
//      hit point facing out of the surface, flow particles at the bullet
//      facing along its flight), each destroyed after its lifetime;
//   3. calls OnHit(hit, bullet) on every HitReceiver of the collider's object;
//   4. destroys itself.
// The hit record's distance is measured along the whole flight from the
// launch point. The bullet is also destroyed after `lifeTime` seconds.
//
// The launch point and direction are taken when the bullet starts, so the
// spawner may turn a fresh copy before its first frame.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct RaycastHit;
class HitReceiver;

class KitBullet : public Component {
public:
    // ---- authored
    int damage = 20;         // damage amount handed to the receivers
    int hitForce = 100;      // push on the struck body (newtons per unit of direction)
    float speed = 400.f;     // m/s
    float gravity = 0.f;     // m/s^2 of drop; 0 flies straight
    float lifeTime = 5.f;    // seconds before it is removed unspent
    float maxDistance = 2000.f;  // metres before it is removed unspent
    std::string ignoreTag = "Player";  // colliders under an object with this tag are passed through
    Ref<SceneObject> hitParticle;      // template: at the hit point when no receiver has its own
    Ref<SceneObject> flowParticle;     // template: on the bullet when no receiver has its own
    float particleLifeTime = 5.f;

    void describe(Fields& f) override;
    void onStart() override;
    void onFrame() override;

    // ---- what receivers read
    Vec3 launchPoint() const { return launchPoint_; }
    // The bullet's forward direction (unit length).
    Vec3 flightDirection() const;
    // Metres flown so far.
    float travelled() const { return travelled_; }
    bool spent() const { return spent_; }

private:
    // Casts this frame's path; true (and `hit`) for the first collider to strike.
    bool castPath(Vec3 from, Vec3 path, RaycastHit& hit) const;
    bool ignores(const SceneObject& object) const;
    void strike(RaycastHit& hit);
    void push(const RaycastHit& hit) const;
    void spawnParticles(const RaycastHit& hit);
    void notifyReceivers(const RaycastHit& hit);

    Vec3 launchPoint_{};
    float flightSpeed_ = 0;  // m/s along the forward direction
    float travelled_ = 0;
    bool spent_ = false;
};

}  // namespace platform
