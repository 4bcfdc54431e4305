/*
 * Counts hits and lets just the second one through to the damage, sound and effect. The count is
 * public and also drives the wounded marker.
 */
#include "damage/Hit_Body.h"

#include "damage/Status.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/KitBullet.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

void Hit_Body::describe(platform::Fields& f) {
    HitReceiver::describe(f);
    f.field("player", player)
        .field("i", i)
        .field("valueOfY", valueOfY)
        .field("vec", vec)
        .field("bloodGround", bloodGround);
}

void Hit_Body::OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) {
    ++i;
    // The count runs on past 2, so this equality holds once.
    if (i != 2) return;
    Status* status = rootObject ? rootObject->getComponent<Status>() : nullptr;
    if (status) {
        platform::Vec3 push = bullet.flightDirection() * static_cast<float>(random().range(kPushMin, kPushMax));
        // The upper bound is excluded: the index is 0 or 1, and the push factor 50 to 149.
        int deadIndex = random().range(0, 2);
        status->ApplyDamage(kDamage, push, deadIndex);
    }
    // The player's position, or the hit point in a scene without a player.
    playHitSound(player ? player->transform().position() : hit.point);
    baseHitEffect(hit, bullet);
}

}  // namespace game
