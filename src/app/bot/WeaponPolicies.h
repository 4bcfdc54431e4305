// The level bot's weapon policies: the rifle (turn onto the target, zoom for
// distance, fire when the crosshair is on it, reload between targets) and
// the grenade (thrown at a group of soldiers on the road).
#pragma once

#include <memory>
#include <vector>

#include "app/bot/BotContext.h"

namespace app::bot {

class RiflePolicy : public WeaponPolicy {
public:
    // Beyond this the bot uses the scope.
    static constexpr float kZoomDistance = 45.f;
    bool act(BotContext& context) override;
    bool canHurt(BotContext& context, const BotTarget& target) const override;

private:
    int framesSinceZoomTap_ = 1000;
};

class GrenadePolicy : public WeaponPolicy {
public:
    static constexpr int kGroupSize = 3;          // soldiers close together
    static constexpr float kGroupRadius = 6.f;    // m around the group's middle
    static constexpr float kMinRange = 12.f;      // m: nearer would hurt nobody but be wasted
    static constexpr float kMaxRange = 38.f;      // m: about as far as a hand throws
    static constexpr double kGiveUpSeconds = 1.5;  // to line a throw up
    static constexpr double kRestSeconds = 4;      // between two throws
    bool act(BotContext& context) override;

private:
    double aimingSince_ = -1;
    double restUntil_ = -1;
    double holdUntil_ = -1;  // game time until which the aim is held: the grenade leaves late
    platform::Vec3 groupAt_{};
    float throwPitch(BotContext& context) const;
};

std::vector<std::unique_ptr<WeaponPolicy>> defaultWeaponPolicies();

}  // namespace app::bot
