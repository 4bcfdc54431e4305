// CheckPointRail: the rail checkpoint of a rail level. It sends the level's
// trains one after another (the first once the instructions are gone, each
// next one when a train burns or gets through), counts the trains that reach
// it and the enemies still in the scene at each of those moments.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class CheckPointRail : public platform::Component {
public:
    // The name the trains find the checkpoint by.
    static constexpr const char* kObjectName = "CheckPointRail";

    std::vector<platform::Ref<platform::SceneObject>> RailPrefabs;  // train templates, each on its own rail
    int totalSpawn = 0;  // trains the level sends
    bool isStart = true; // the first train is not sent yet

    // Trains that reached the rail checkpoint.
    static inline int checkpointCounterRail = 0;
    // For every such train, the enemies still in the scene at that moment, summed.
    static inline int checkPointEnemyOnRail = 0;
    // Trains sent so far.
    static inline int SpawnCounter = 0;

    static void resetStatics() {
        checkpointCounterRail = 0;
        checkPointEnemyOnRail = 0;
        SpawnCounter = 0;
    }
    static void describeStatics(platform::Fields& f) {
        f.field("checkpointCounterRail", checkpointCounterRail).field("checkPointEnemyOnRail", checkPointEnemyOnRail).field("SpawnCounter", SpawnCounter);
    }

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;
    void onTriggerEnter(platform::Collider& other) override;

    void TriggerOutSide();

private:
    bool instructionsUp() const;
    void sendFirst();
    void sendNext();
    void send(int index);
};

}  // namespace game
