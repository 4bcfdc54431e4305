// The level bot's rocket launcher: used on convoy vehicles and helicopters
// when the level hands out the launcher (its toggle button shows). It brings
// the launcher up, leads the target by the rocket's flight time, fires when
// the sight is on the lead point (closer the farther the target is), waits
// for that rocket to land, steps to the next launcher model when the one up
// is empty, and puts the launcher away when nothing is left for rockets,
// once the launcher has re-armed (putting it away earlier would leave it
// unarmed for the rest of the level).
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
    static constexpr float kAimTolerance = 0.25f;  // degrees off the lead point, at most
    static constexpr float kHitRadius = 1.2f;      // m off the lead point, at most
    static constexpr int kSettleFrames = 20;       // after a button press
    static constexpr double kRearmWait = 2.5;      // s: the longest re-arm of a model

    bool act(BotContext& context) override;
    bool canHurt(BotContext& context, const BotTarget& target) const override;

private:
    static bool forRockets(const BotTarget& t);
    bool offered(BotContext& c) const;
    bool putAway(BotContext& c);
    bool launcherUp(BotContext& c) const;
    std::vector<game::RocketLauncherThrough*> models(BotContext& c) const;
    game::RocketLauncherThrough* modelUp(BotContext& c) const;
    platform::Vec3 leadPoint(BotContext& c, const BotTarget& t, const game::RocketLauncherThrough& launcher);
    bool press(BotContext& c, const char* button);
    bool anyLeft(BotContext& c) const;

    int settle_ = 0;
    double rocketLandsAt_ = -1;  // game time the last rocket should have landed
    double firedAt_ = -1;        // game time of the last launch
    platform::Ref<platform::SceneObject> tracked_;
    platform::Vec3 lastSeen_{};
    double lastSeenAt_ = -1;
    platform::Vec3 velocity_{};
};

}  // namespace app::bot
