// The physics module in one include: world, bodies, colliders, terrain and
// character controller.
#pragma once

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"
