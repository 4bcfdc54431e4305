/*
 * Moves the helicopter frame by frame until it is near the marker, then raises heliReached, the
 * flag ActivateHeliEnemy polls.
 */
#include "enemies/air/TranslateHeli.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void TranslateHeli::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("other", other).field("cube", cube).field("heliReached", heliReached).field("speed", speed);
}

void TranslateHeli::onFrame() {
    platform::Transform& heli = other->transform();
    // Height counts as well: 30 across and 40 up gives 50, which already takes the reached branch.
    float distance = (cube->transform().position() - heli.position()).length();
    if (distance > kReachDistance) {
        heli.translate(platform::Vec3{0, 0, -1} * (speed * time().deltaTime()));
    } else {
        heliReached = true;
    }
}

}  // namespace game
