/*
 * Turns the object about its own x axis; a speed of 2000 over a 0.02 s frame gives 40 degrees.
 */
#include "enemies/vehicles/WheelRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void WheelRotate::onFrame() {
    float dt = time().deltaTime();
    transform().rotate(platform::Vec3{speed * dt, 0, 0}, platform::Space::Self);
}

}  // namespace game
