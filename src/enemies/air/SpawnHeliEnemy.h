// SpawnHeliEnemy: the waves a helicopter-borne or truck-borne attack brings.
// Once its gliding vehicle has arrived at its stop it spawns, at once, one
// copy of each template of its list (each at the template's own place), then
// again every 5 to 10 seconds, until the count shared by all spawners of
// this kind reaches its own total.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Operations;
}

namespace game {

class LerpObject;

class SpawnHeliEnemy : public platform::Component {
public:
    static constexpr float kWaveGapMin = 5.f;
    static constexpr float kWaveGapMax = 10.f;

    platform::Ref<LerpObject> lerpObj;  // the vehicle whose arrival starts the waves
    std::vector<platform::Ref<platform::SceneObject>> enemy;  // one copy of each per wave
    int totalSpawn = 0;   // stop once the shared count reaches this
    bool isStart = true;  // the waves have not been started yet

    // Copies spawned so far by all the spawners of this kind.
    static inline int SpawnCounter = 0;
    static void resetStatics() { SpawnCounter = 0; }
    static void describeStatics(platform::Fields& f) { f.field("SpawnCounter", SpawnCounter); }

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onStart() override;
    void onFrame() override;
    void SpawnEnemy();
    void SpawnEnemy2();

private:
    void wave(const char* next);
};

}  // namespace game
