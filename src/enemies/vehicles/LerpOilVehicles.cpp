/*
 * Moves by speed times frame time as a share of the gap: at speed 0.5, a 0.1 s frame takes 0.5 m
 * off a 10 m gap.
 */
#include "enemies/vehicles/LerpOilVehicles.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

using namespace platform;

void LerpOilVehicles::onFrame() {
    transform().setPosition(Vec3::lerp(transform().position(), destination->position(), speed * time().deltaTime()));
}

}  // namespace game
