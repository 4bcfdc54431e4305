// HeliCopterAIActivation: opens a helicopter's attack two seconds after it
// starts, by enabling the helicopter's HeliCopterAI.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HeliCopterAI;

class HeliCopterAIActivation : public platform::Component {
public:
    static constexpr float kDelaySeconds = 2.f;

    platform::Ref<HeliCopterAI> heliAI;  // the attack to enable

    void describe(platform::Fields& f) override;
    void onStart() override;
    platform::Sequence setBool();
};

}  // namespace game
