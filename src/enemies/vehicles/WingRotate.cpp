/*
 * Turns the object about its own y axis, scaled by frame time so that frame rate does not alter
 * the speed.
 */
#include "enemies/vehicles/WingRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void WingRotate::onFrame() {
    float dt = time().deltaTime();
    transform().rotate(platform::Vec3{0, speed * dt, 0}, platform::Space::Self);
}

}  // namespace game
