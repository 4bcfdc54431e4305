// Spawn: timed waves. Once the level's instructions are gone it waits a
// second, then spawns one copy of each template of its list (each at the
// template's own place) every 5 to 10 seconds, until the shared count of
// all the scene's spawners reaches its own total.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Operations;
}

namespace game {

class Spawn : public platform::Component {
public:
    static constexpr float kFirstWaveDelay = 1.f;
    static constexpr float kWaveGapMin = 5.f;
    static constexpr float kWaveGapMax = 10.f;

    // ---- authored
    std::vector<platform::Ref<platform::SceneObject>> enemy;  // one copy of each per wave
    int totalSpawn = 0;    // stop once the shared count reaches this
    bool isStart = true;   // the first wave has not been scheduled yet

    // Copies spawned so far by all the spawners of the scene.
    static inline int SpawnCounter = 0;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    static void resetStatics() { SpawnCounter = 0; }
    static void describeStatics(platform::Fields& f) { f.field("SpawnCounter", SpawnCounter); }
    void onStart() override;
    void onFrame() override;

    void SpawnEnemy();
    void SpawnEnemy2();

    // True while every instruction panel the waves wait for is still up.
    static bool instructionsUp();

private:
    void wave(const char* next);
};

}  // namespace game
