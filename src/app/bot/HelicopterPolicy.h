// The level bot against helicopters: while a helicopter that is attacking
// (or hovering over its marker) is in sight, the bot takes up the rocket
// launcher with the rifle/launcher toggle, turns onto the helicopter and
// fires a rocket when the crosshair is on it; with no helicopter left it
// toggles back to the rifle. Rifle bullets do nothing to a helicopter, and
// its attack drains the player fastest, so it comes before everything else.
#pragma once

#include "app/bot/BotContext.h"

namespace app::bot {

class HelicopterPolicy : public WeaponPolicy {
public:
    // m: a rocket flying in from farther has too far to go against a
    // helicopter still on the move; until it comes nearer the rifle works on.
    static constexpr float kRange = 320.f;
    static constexpr float kOnTarget = 0.6f;    // degrees left to turn when it fires
    static constexpr int kToggleFrames = 20;    // frames for the toggle to take effect
    bool act(BotContext& context) override;

private:
    int waitFrames_ = 0;
};

}  // namespace app::bot
