/*
 * Scales x, y and z by the frame time, so the turn rate is independent of frame rate; speed plays
 * no part.
 */
#include "enemies/vehicles/WheelRotaeDynamic.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void WheelRotaeDynamic::onFrame() {
    float dt = time().deltaTime();
    transform().rotate(platform::Vec3{x * dt, y * dt, z * dt}, platform::Space::Self);
}

}  // namespace game
