/*
 * The zone removes itself after kLifeTime, or sooner on its first contact with a Vehicle or the
 * Road; contacts with other tags leave it live.
 */
#include "weapons/AfterRocketBlast.h"

#include "foundation/IntMath.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void AfterRocketBlast::onStart() { engine().destroy(&object(), kLifeTime); }

void AfterRocketBlast::onTriggerEnter(Collider& other) {
    if (spent_) return;
    SceneObject& hit = other.object();
    // A vehicle already pending destruction does not spend this zone, which can still catch
    // another.
    if (hit.compareTag("Vehicle")) {
        // A vehicle another blast zone caught in the same step counts once.
        if (hit.isPendingDestroy()) return;
        engine().destroy(&hit);
        Log::info("DestroyEnemy");
        DeathCounterForOilVehicles::deathCounterOil =
            addSaturated(DeathCounterForOilVehicles::deathCounterOil, 1);
        spend();
    } else if (hit.compareTag("Road")) {
        Log::info("DestroyEnemy");
        spend();
    }
}

void AfterRocketBlast::spend() {
    // Set at once because the object can still receive contacts until its destruction takes
    // effect.
    spent_ = true;
    engine().destroy(&object());
}

}  // namespace game
