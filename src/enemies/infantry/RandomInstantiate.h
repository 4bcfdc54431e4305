// RandomInstantiate: scatters a random number of copies of an enemy over the
// mission 2 ground when the level loads. How many it made is the level's
// target, read by the mission 2 controller and clear screen when they start.
#pragma once

#include "platform/core/Component.h"

namespace game {

class RandomInstantiate : public platform::Component {
public:
    // The scatter area, in world coordinates of the mission 2 levels.
    static constexpr float kMinX = 2.4f;
    static constexpr float kMaxX = 29.4f;
    static constexpr float kHeight = 21.22f;
    static constexpr float kMinZ = -93.f;
    static constexpr float kMaxZ = 275.f;

    // ---- authored
    platform::Ref<platform::SceneObject> enemy;  // the template copied
    int min = 0;                                 // copies: a whole number in [min, max)
    int max = 0;

    // Enemies scattered when the level loaded: mission 2's target.
    static inline int totalInstantiateCounter = 0;

    void describe(platform::Fields& f) override;
    void onWake() override;
    static void resetStatics() { totalInstantiateCounter = 0; }
    static void describeStatics(platform::Fields& f) { f.field("totalInstantiateCounter", totalInstantiateCounter); }
};

}  // namespace game
