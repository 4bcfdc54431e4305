/*
 * Turns a rocket's trigger contacts into effects, chosen by the tag of the object touched. Effects
 * and sounds are placed at the rocket's own position, and branches that use the rocket up call
 * boombDestroy, which sets spent_ and starts the delayed removal. The handler tests that flag on
 * entry, so later contacts do nothing. A tag that matches no branch leaves the rocket unspent and
 * still able to burst.
 */
#include "weapons/RocketLancherBlast.h"

#include "missions/rail/TrainHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "foundation/IntMath.h"

namespace game {

using namespace platform;

void RocketLancherBlast::describe(Fields& f) {
    f.field("explosion", explosion)
        .field("explosionSound", explosionSound)
        .field("deathSound", deathSound)
        .field("afterDestroyeObj", afterDestroyeObj);
}

void RocketLancherBlast::operations(Operations& ops) {
    ops.add("boombDestroy", &RocketLancherBlast::boombDestroy);
}

void RocketLancherBlast::onTriggerEnter(Collider& other) {
    if (spent_) return;
    SceneObject& hit = other.object();
    if (hit.compareTag("Vehicle")) {
        Log::info("DestroyEnemy");
        sound(deathSound);
        explode(false);
        sound(explosionSound);
        leaveBlastZone();
        boombDestroy();
    } else if (hit.compareTag("Rail")) {
        explode(false);
        sound(explosionSound);
        leaveBlastZone();
        // The total is static, so hits by different rockets add up: three rail hits raise it by
        // 30.
        TrainHealth::trainHealthVar = addSaturated(TrainHealth::trainHealthVar, kTrainDamage);
        boombDestroy();
    } else if (hit.compareTag("Road")) {
        explode(false);
        sound(explosionSound);
        boombDestroy();
        leaveBlastZone();
    } else if (hit.compareTag("Tank")) {
        // The rocket goes straight through: a tank behind this one can fall too.
        engine().destroy(&hit);
        // There is no boombDestroy in this branch, so spent_ stays false and the next contact is
        // handled in full.
        explode(false);
        sound(explosionSound);
    } else if (hit.compareTag("Tower")) {
        explode(false);
        sound(explosionSound);
        boombDestroy();
    } else if (hit.compareTag("Heli")) {
        engine().destroy(&hit);
        sound(explosionSound);
        boombDestroy();
    } else if (hit.compareTag("Heli2")) {
        explode(true);
        sound(explosionSound);
        boombDestroy();
    }
}

void RocketLancherBlast::explode(bool turned) {
    if (!explosion) return;
    // Only "Heli2" asks for the rocket's own rotation; the other bursts spawn unrotated.
    Quat rotation = turned ? transform().rotation() : Quat::identity();
    engine().spawn(*explosion, transform().position(), rotation);
}

void RocketLancherBlast::leaveBlastZone() {
    if (afterDestroyeObj) engine().spawn(*afterDestroyeObj, transform().position(), transform().rotation());
}

void RocketLancherBlast::sound(const std::shared_ptr<AudioClip>& clip) {
    PlayAudioClip(*this, clip, transform().position(), 1.f);
}

void RocketLancherBlast::boombDestroy() {
    // The method is also bound as an operation, so it can be called from outside the handler; the
    // guard keeps a second call from starting another removal.
    if (spent_) return;
    spent_ = true;
    startSequence(removeNextFrame());
}

Sequence RocketLancherBlast::removeNextFrame() {
    // Waiting first keeps the rocket alive for the rest of the trigger handler: the "Road" branch
    // still reads its transform after boombDestroy.
    co_await wait(0.f);
    engine().destroy(&object());
}

}  // namespace game
