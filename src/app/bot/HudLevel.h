// The level bot in the HUD-run levels (mission 5): their outcome is read
// from the level HUD (dead at zero health) and the group-clear panel (the
// group is down), and the panel's Next is an immediate-mode button without
// a caption, pressed where the panel draws it.
#pragma once

#include <optional>

#include "app/bot/PlayStats.h"

namespace platform {
class Engine;
}

namespace app::bot {

class BotHands;

// Cleared or Over for a HUD level, nothing for a level without the HUD.
std::optional<Outcome> hudLevelOutcome(const platform::Engine& engine);
// Taps the group-clear panel's Next; false when no panel shows one.
bool pressGroupClearNext(platform::Engine& engine, BotHands& hands);

}  // namespace app::bot
