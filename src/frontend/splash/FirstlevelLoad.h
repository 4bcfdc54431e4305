// Forwards to scene index 2 (mission selection) as soon as it wakes: its
// scene is never shown.
#pragma once

#include "platform/core/Component.h"

namespace game {

class FirstlevelLoad : public platform::Component {
public:
    static constexpr int kTargetScene = 2;
    void onWake() override;
};

}  // namespace game
