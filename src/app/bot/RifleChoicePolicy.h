// The level bot's choice of rifle within the pack: a train takes a hundred
// hits, so on a train it steps (with the next-rifle button) to a rifle of
// the pack that chambers by itself; on anything else it keeps what it holds.
#pragma once

#include "app/bot/BotContext.h"

namespace app::bot {

class RifleChoicePolicy : public WeaponPolicy {
public:
    static constexpr const char* kNextRifle = "NextRifleButton";
    static constexpr int kSettleFrames = 30;

    bool act(BotContext& context) override;

private:
    int settle_ = 0;
};

}  // namespace app::bot
