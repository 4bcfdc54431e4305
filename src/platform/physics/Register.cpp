/*
 * Adds the concrete physics components to a registry, each under its name; Collider itself is
 * abstract, so its shapes are added instead.
 */
#include "platform/physics/Register.h"

#include "platform/physics/Physics.h"

namespace platform {

void registerPhysics(ComponentRegistry& registry) {
    registry.add<RigidBody>("RigidBody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Terrain>("Terrain");
    registry.add<CharacterController>("CharacterController");
}

}  // namespace platform
