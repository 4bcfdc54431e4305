// HealthController: the player's health bar in the mission levels' retained
// UI. Its full scale is the player's health when the controller starts (the
// level's HitCounter has reset it to 1000 by then); each frame the bar's fill
// shows the health as a fraction of that, empty at 0 and below.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UIImage.h"

namespace game {

class HealthController : public platform::Component {
public:
    static constexpr float kLevelStartHealth = 1000.f;

    platform::Ref<platform::UIImage> playerHealthImg;  // the bar
    float health = 0;       // 1 / the player's health at start
    float fillHealth = 0;

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
