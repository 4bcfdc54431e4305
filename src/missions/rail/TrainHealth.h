// TrainHealth: the damage read-out of the current enemy train. The damage is
// one shared figure, since one train runs at a time; bullet hits on a train's
// panels add 1 and rocket blasts 10, and the train burns at 100.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UIText;
}

namespace game {

class TrainHealth : public platform::Component {
public:
    // Damage of the current enemy train in percent; it burns at 100 or more.
    static inline int trainHealthVar = 0;

    platform::Ref<platform::UIText> textTrain;

    static void resetStatics() { trainHealthVar = 0; }
    static void describeStatics(platform::Fields& f) { f.field("trainHealthVar", trainHealthVar); }

    void describe(platform::Fields& f) override;
    void onStart() override { trainHealthVar = 0; }
    void onFrame() override;
};

}  // namespace game
