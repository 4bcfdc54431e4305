// The level bot's rocket launcher: used on convoy vehicles when the level
// hands out the launcher (its toggle button shows). It brings the launcher
// up, leads the vehicle by the rocket's flight time, fires when the sight is
// on the lead point, waits for that rocket to land, steps to the next
// launcher model when the one up is empty, and puts the launcher away when
// no vehicle is left to shoot.
#pragma once

#include <string>
#include <vector>

#include "app/bot/BotContext.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {
class RocketLauncherThrough;
}

namespace app::bot {

class LauncherPolicy : public WeaponPolicy {
public:
    static constexpr const char* kToggle = "WeaponToggleButton";
    static constexpr const char* kFire = "RocketButton";
    static constexpr const char* kNextModel = "NextLauncherButton";
    static constexpr float kAimTolerance = 0.25f;  // degrees off the lead point
    static constexpr int kSettleFrames = 20;       // after a button press

    bool act(BotContext& context) override;

private:
    bool launcherUp(BotContext& c) const;
    std::vector<game::RocketLauncherThrough*> models(BotContext& c) const;
    game::RocketLauncherThrough* modelUp(BotContext& c) const;
    platform::Vec3 leadPoint(BotContext& c, const BotTarget& t, const game::RocketLauncherThrough& launcher);
    bool press(BotContext& c, const char* button);
    bool anyLeft(BotContext& c) const;

    int settle_ = 0;
    double rocketLandsAt_ = -1;  // game time the last rocket should have landed
    platform::Ref<platform::SceneObject> tracked_;
    platform::Vec3 lastSeen_{};
    double lastSeenAt_ = -1;
    platform::Vec3 velocity_{};
};

}  // namespace app::bot
