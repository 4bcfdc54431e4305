#include "missions/rail/CheckPointRail.h"

#include <string>

#include "foundation/IntMath.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace platform;

void CheckPointRail::describe(Fields& f) {
    f.field("RailPrefabs", RailPrefabs).field("totalSpawn", totalSpawn).field("isStart", isStart);
}

void CheckPointRail::operations(Operations& ops) { ops.add("TriggerOutSide", &CheckPointRail::TriggerOutSide); }

// Trains wait only while every mission's instructions flag is up: a flag left
// down by an earlier level of the run lets the first train go at once.
bool CheckPointRail::instructionsUp() const {
    return Mission1Levelk1Gameplay::isInstruction && Mission3Level1Gameplay::isInstruction2 &&
           Mission4Level1GamePlay::isInstruction2;
}

void CheckPointRail::onFrame() {
    if (instructionsUp() || !isStart) return;
    sendFirst();
}

void CheckPointRail::sendFirst() {
    checkpointCounterRail = 0;
    checkPointEnemyOnRail = 0;
    SpawnCounter = 0;
    int count = static_cast<int>(RailPrefabs.size());
    send(count > 0 ? random().range(0, count) : -1);
    isStart = false;
}

// Later trains come from all but the last template, which only ever runs first.
void CheckPointRail::sendNext() {
    if (SpawnCounter >= totalSpawn) return;
    int count = static_cast<int>(RailPrefabs.size());
    send(count > 1 ? random().range(0, count - 1) : 0);
}

void CheckPointRail::send(int index) {
    if (index >= 0 && index < static_cast<int>(RailPrefabs.size())) {
        if (SceneObject* train = RailPrefabs[static_cast<size_t>(index)].get()) {
            Transform& at = train->transform();
            engine().spawn(*train, at.position(), at.rotation());
        }
    }
    SpawnCounter = addSaturated(SpawnCounter, 1);
}

void CheckPointRail::onTriggerEnter(Collider& other) {
    SceneObject& train = other.object();
    // A train of several colliders, or one already burnt away, passes once.
    if (!train.compareTag("Rail") || train.isPendingDestroy()) return;
    checkpointCounterRail = addSaturated(checkpointCounterRail, 1);
    int enemies = static_cast<int>(engine().findAllWithTag("Enemy").size());
    Log::info("Temp " + std::to_string(enemies));
    checkPointEnemyOnRail = addSaturated(checkPointEnemyOnRail, enemies);
    engine().destroy(&train);
    sendNext();
}

void CheckPointRail::TriggerOutSide() {
    Log::info("CheckPointCounter" + std::to_string(checkpointCounterRail));
    sendNext();
}

}  // namespace game
