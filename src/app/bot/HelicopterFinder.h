// What the level bot shoots at in the air: helicopters ("Heli"), alive until
// a rocket destroys them. Aimed at the middle of the fuselage's collider.
// Bullets do nothing to them, and an attacking one drains the player's
// health every frame, so they come before everything else while the
// launcher has rockets for them.
#pragma once

#include "app/bot/BotTargets.h"

namespace app::bot {

class HelicopterFinder : public TargetFinder {
public:
    static constexpr const char* kTag = "Heli";
    static constexpr int kThreat = 1;
    void find(platform::Engine& engine, std::vector<BotTarget>& out) const override;
};

}  // namespace app::bot
