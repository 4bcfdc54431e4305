/*
 * Watches the distance to a trigger point each frame and swaps the patrol behaviour for the attack
 * once the soldier is near.
 */
#include "enemies/infantry/EnemyRunPoint.h"

#include "platform/core/Transform.h"

namespace game {

void EnemyRunPoint::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("cubePoint", cubePoint)
        .field("enemy", enemy)
        .field("distance", distance)
        .field("marine", marine)
        .field("patrol", patrol);
}

void EnemyRunPoint::onStart() {
    if (patrol) patrol->setEnabled(true);
}

void EnemyRunPoint::onFrame() {
    // Without a trigger point the patrol enabled on start simply goes on.
    if (!cubePoint) return;
    distance = platform::Vec3::distance(cubePoint->position(), transform().position());
    // Exactly 5 counts as arrived. Moving out of range again undoes nothing, since no line here
    // restores the patrol.
    if (distance > kTriggerDistance) return;
    if (patrol) patrol->setEnabled(false);
    if (marine) marine->setEnabled(true);
}

}  // namespace game
