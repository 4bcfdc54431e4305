/*
 * Gives each strike its sound and effect, then raises the shared train damage and the panel's own
 * count, which decides about the fire.
 */
#include "damage/Hit_Normal.h"

#include "foundation/IntMath.h"
#include "missions/rail/TrainHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

void Hit_Normal::describe(platform::Fields& f) {
    HitReceiver::describe(f);
    f.field("FireClone", FireClone).field("counter", counter);
}

void Hit_Normal::OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) {
    playHitSound(hit.point);
    baseHitEffect(hit, bullet);
    TrainHealth::trainHealthVar = addSaturated(TrainHealth::trainHealthVar, 1);
    counter = addSaturated(counter, 1);
    // The count already includes this hit: 1 and 2 fail the test, 3 passes.
    if (counter > kHitsBeforeFire && FireClone)
        engine().spawn(FireClone->object(), hit.point, platform::Quat::identity(), &object());
}

}  // namespace game
