/*
 * Adds the two animation component types to the given registry, each keyed by a string.
 */
#include "platform/anim/Register.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace platform {

void registerAnimation(ComponentRegistry& registry) {
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
}

}  // namespace platform
