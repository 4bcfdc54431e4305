/*
 * Waits for a vehicle to arrive, then spawns waves of copies through delayed calls made by name.
 * SpawnEnemy and SpawnEnemy2 do the same work and schedule each other through wave, until the
 * static SpawnCounter reaches this spawner's total.
 */
#include "enemies/air/SpawnHeliEnemy.h"

#include "enemies/vehicles/LerpObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace game {

void SpawnHeliEnemy::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("lerpObj", lerpObj).field("enemy", enemy).field("totalSpawn", totalSpawn).field("isStart", isStart);
}

void SpawnHeliEnemy::operations(platform::Operations& ops) {
    // These names must match the strings given to invoke and wave.
    ops.add("SpawnEnemy", &SpawnHeliEnemy::SpawnEnemy);
    ops.add("SpawnEnemy2", &SpawnHeliEnemy::SpawnEnemy2);
}

// The counter is shared, so a spawner that starts later also sets back the count of those already
// running.
void SpawnHeliEnemy::onStart() { SpawnCounter = 0; }

void SpawnHeliEnemy::onFrame() {
    if (!lerpObj->isClose || !isStart) return;
    SpawnCounter = 0;
    invoke("SpawnEnemy", 0.f);
    isStart = false;
}

void SpawnHeliEnemy::SpawnEnemy() { wave("SpawnEnemy2"); }
void SpawnHeliEnemy::SpawnEnemy2() { wave("SpawnEnemy"); }

// The pause before the next wave is drawn first, as the waves always have.
void SpawnHeliEnemy::wave(const char* next) {
    float pause = random().range(kWaveGapMin, kWaveGapMax);
    for (const auto& original : enemy) {
        // Tested for each copy, so a wave can be cut short: with a total of 5 and three templates,
        // the second wave spawns two.
        if (SpawnCounter >= totalSpawn || !original) continue;
        platform::Transform& at = original->transform();
        engine().spawn(*original, at.position(), at.rotation());
        ++SpawnCounter;
    }
    if (SpawnCounter < totalSpawn) invoke(next, pause);
}

}  // namespace game
