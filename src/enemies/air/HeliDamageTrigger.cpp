/*
 * Answers trigger contacts by locking the rigid body on its own object when the tag matches.
 */
#include "enemies/air/HeliDamageTrigger.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace game {

void HeliDamageTrigger::onTriggerEnter(platform::Collider& other) {
    if (!other.object().compareTag("terrain")) return;
    // An object without a rigid body is left as it is.
    if (auto* body = getComponent<platform::RigidBody>()) body->freezeAll();
}

}  // namespace game
