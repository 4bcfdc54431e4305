/*
 * Turns a landing on a road into the start of the soldier's attack; the same start can be
 * requested by name through the CallIt operation.
 */
#include "enemies/air/waitAndOpenAttackHeli.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace game {

void waitAndOpenAttackHeli::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("marine", marine).field("perashot", perashot);
}

void waitAndOpenAttackHeli::operations(platform::Operations& ops) {
    ops.add("CallIt", &waitAndOpenAttackHeli::CallIt);
}

void waitAndOpenAttackHeli::onCollisionEnter(const platform::Collision& collision) {
    // A collision may carry no object, so that is tested before the tag.
    if (!collision.object || !collision.object->compareTag("Road")) return;
    perashot->setActive(false);
    CallIt();
}

// When called by name this leaves the parachute as it is.
void waitAndOpenAttackHeli::CallIt() { marine->setEnabled(true); }

}  // namespace game
