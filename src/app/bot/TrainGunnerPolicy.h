// The level bot on a train: a train is a long target that takes a hundred
// hits, so the bot keeps the sight on it through the rifle's kick (aiming
// under the kick still to go) and fires whenever the rifle is ready and the
// sight is on the train, instead of waiting for the view to settle.
#pragma once

#include "app/bot/BotContext.h"

namespace app::bot {

class TrainGunnerPolicy : public WeaponPolicy {
public:
    static constexpr float kZoomDistance = 45.f;
    bool act(BotContext& context) override;

private:
    int framesSinceZoomTap_ = 1000;
};

}  // namespace app::bot
