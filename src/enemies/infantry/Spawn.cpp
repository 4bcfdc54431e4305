#include "enemies/infantry/Spawn.h"

#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

void Spawn::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("enemy", enemy).field("totalSpawn", totalSpawn).field("isStart", isStart);
}

void Spawn::operations(platform::Operations& ops) {
    ops.add("SpawnEnemy", &Spawn::SpawnEnemy);
    ops.add("SpawnEnemy2", &Spawn::SpawnEnemy2);
}

// The flags keep their last value from level to level, so a panel
// dismissed in an earlier level releases the waves at once. The mission 2
// panel counts too: without it a mission 2 level played first would never
// see its waves.
bool Spawn::instructionsUp() {
    return Mission1Levelk1Gameplay::isInstruction && Mission2Level1GamePlay::isInstruction2 &&
           Mission3Level1Gameplay::isInstruction2 && Mission4Level1GamePlay::isInstruction2;
}

void Spawn::onStart() { SpawnCounter = 0; }

void Spawn::onFrame() {
    if (!isStart || instructionsUp()) return;
    SpawnCounter = 0;
    invoke("SpawnEnemy", kFirstWaveDelay);
    isStart = false;
}

void Spawn::SpawnEnemy() { wave("SpawnEnemy2"); }

void Spawn::SpawnEnemy2() { wave("SpawnEnemy"); }

void Spawn::wave(const char* next) {
    float gap = random().range(kWaveGapMin, kWaveGapMax);
    for (const auto& original : enemy) {
        if (SpawnCounter >= totalSpawn) break;
        if (original) engine().spawn(*original);
        ++SpawnCounter;
    }
    if (SpawnCounter < totalSpawn) invoke(next, gap);
}

}  // namespace game
