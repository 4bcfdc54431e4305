#include "damage/HealthController.h"

#include "foundation/HitCounter.h"

namespace game {

void HealthController::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("playerHealthImg", playerHealthImg).field("health", health).field("fillHealth", fillHealth);
}

void HealthController::onStart() {
    fillHealth = 0;
    // A player already dead when the bar starts would give it no scale (a
    // division by zero); the bar then measures against a level's starting
    // health and shows empty.
    float full = HitCounter::playerHealthMy > 0 ? HitCounter::playerHealthMy : kLevelStartHealth;
    health = 1.f / full;
}

// The image keeps its fill within 0..1.
void HealthController::onFrame() { playerHealthImg->setFillAmount(health * HitCounter::playerHealthMy); }

}  // namespace game
