// What the soldier receivers read off a bullet strike (the shot's distance,
// its damage after a receiver's multiplier, its push) and where they find
// the soldier's damage component.
#pragma once

#include "damage/DamageManager.h"
#include "foundation/IntMath.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/HitReceiver.h"
#include "platform/core/Math.h"
#include "platform/kit/KitBullet.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

// Straight-line distance from where the bullet began to fly to the hit.
inline float shotDistance(const platform::RaycastHit& hit, const platform::KitBullet& bullet) {
    return platform::Vec3::distance(bullet.launchPoint(), hit.point);
}

// The bullet's damage times `multiplier`, truncated toward zero.
inline int shotDamage(float multiplier, const platform::KitBullet& bullet) {
    return truncateToInt(static_cast<double>(multiplier * static_cast<float>(bullet.damage)));
}

inline platform::Vec3 shotVelocity(const platform::KitBullet& bullet) {
    return bullet.flightDirection() * static_cast<float>(bullet.hitForce);
}

// The damage component on the receiver's root object, or null.
inline DamageManager* rootDamageManager(const platform::HitReceiver& receiver) {
    platform::SceneObject* root = receiver.rootObject.get();
    return root ? root->getComponent<DamageManager>() : nullptr;
}

}  // namespace game
