// CurrentTrainHealth: on each enemy train. When the train's damage reaches
// 100 % it sets the train on fire, stops it on its rail, counts it as a
// destroyed vehicle, removes it 10 s later and has the next train sent.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace game {

class CurrentTrainHealth : public platform::Component {
public:
    static constexpr int kBurnDamage = 100;
    static constexpr float kBurnTime = 10.f;  // seconds a burning train stays

    std::vector<platform::Ref<platform::SceneObject>> objects;  // fire and smoke, off until it burns
    bool isFire = true;  // not burnt yet

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;

private:
    void burn();
};

}  // namespace game
