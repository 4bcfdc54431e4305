/*
 * Each frame takes one turn at once and leaves a sequence waiting to take another, sized by the
 * frame time when it resumes.
 */
#include "weapons/CemaraRotation.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void CemaraRotation::onFrame() { startSequence(CamMoveBack()); }

platform::Sequence CemaraRotation::CamMoveBack() {
    turn();
    co_await wait(kEchoDelay);
    turn();
}

void CemaraRotation::turn() {
    transform().rotate(platform::Vec3::up(), kDegreesPerSecond * time().deltaTime(), platform::Space::World);
}

}  // namespace game
