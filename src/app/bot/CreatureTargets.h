// Creatures for the level bot: every live creature tagged "Enemy" (its
// Status still has hit points), aimed at the middle of its body, where one
// receiver takes the two hits that kill it.
#pragma once

#include "app/bot/BotTargets.h"

namespace app::bot {

class CreatureFinder : public TargetFinder {
public:
    void find(platform::Engine& engine, std::vector<BotTarget>& out) const override;
};

}  // namespace app::bot
