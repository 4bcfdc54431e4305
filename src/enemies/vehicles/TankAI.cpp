/*
 * Runs a fire and reload cycle on one flag: onFrame fires while through is set, lowers it and
 * starts a sequence that raises it again after time seconds. With through set from the start, the
 * first shot comes on the first frame.
 */
#include "enemies/vehicles/TankAI.h"

#include "missions/GamePlay.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

using namespace platform;

void TankAI::describe(Fields& f) {
    f.field("rocket", rocket)
        .field("projectile", projectile)
        .field("bumbThrougSound", bumbThrougSound)
        .field("through", through)
        .field("time", time)
        .field("healthDecrease", healthDecrease);
}

void TankAI::operations(Operations& ops) { ops.add("setBool", &TankAI::setBool); }

void TankAI::onFrame() {
    if (!through) return;
    // Without a template no shell appears, but the sound and the damage still follow.
    if (rocket) projectile = engine().spawn(*rocket, transform().position(), transform().rotation());
    PlayAudioClip(*this, bumbThrougSound, transform().position(), 1.f);
    GamePlay::playerHealth -= healthDecrease;
    // Lowered before the wait starts, or the tank would fire again on every frame of it.
    through = false;
    setBool();
}

void TankAI::setBool() { startSequence(reload()); }

Sequence TankAI::reload() {
    co_await wait(time);
    through = true;
}

}  // namespace game
