/*
 * Turns the object about its own x axis with the sign flipped: speed 2000 over 0.02 s gives -40
 * degrees.
 */
#include "enemies/vehicles/WheelRotate2.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void WheelRotate2::onFrame() {
    float dt = time().deltaTime();
    transform().rotate(platform::Vec3{-speed * dt, 0, 0}, platform::Space::Self);
}

}  // namespace game
