/*
 * Turns its object a little each frame until the linked body is fully frozen.
 */
#include "enemies/air/HeliRotor.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace game {

void HeliRotor::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("degreesPerSecond", degreesPerSecond).field("body", body);
}

void HeliRotor::onFrame() {
    // With no body set the rotor keeps turning. A partly constrained body does not stop it either.
    if (body && body->constraints == platform::RigidbodyConstraints::FreezeAll) return;
    // At 1000 degrees per second a frame of 0.02 s turns it 20 degrees.
    transform().rotate(platform::Vec3::up(), degreesPerSecond * time().deltaTime(), platform::Space::Self);
}

}  // namespace game
