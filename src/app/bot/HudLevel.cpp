/*
 * Reads the outcome of a HUD level and taps the group-clear panel's Next through BotHands. Both
 * functions treat a panel with no standing enemies as the sign of a cleared group.
 */
#include "app/bot/HudLevel.h"

#include "app/bot/BotHands.h"
#include "missions/hud/GamePlay.h"
#include "missions/screens/GroupClearPanel.h"
#include "platform/core/Engine.h"

namespace app::bot {

using namespace platform;

std::optional<Outcome> hudLevelOutcome(const Engine& engine) {
    if (!engine.findObjectOfType<game::GamePlay>()) return std::nullopt;
    // The player who falls in the frame his last enemy does has lost: the
    // game-over overlay shows.
    if (game::GamePlay::playerHealth <= 0) return Outcome::Over;
    for (auto* panel : engine.findObjectsOfType<game::GroupClearPanel>())
        if (panel->standingEnemies() == 0) return Outcome::Cleared;
    return Outcome::Running;
}

bool pressGroupClearNext(Engine& engine, BotHands& hands) {
    for (auto* panel : engine.findObjectsOfType<game::GroupClearPanel>()) {
        if (panel->standingEnemies() != 0 || !panel->drawsPanel()) continue;
        Rect next = panel->nextButtonRect();
        // The subtraction flips y, as taps count from the bottom: on a 720-pixel-high screen, a
        // button at y 600 and 40 high is tapped at 100.
        Vec2 centre{next.x + next.width * 0.5f, static_cast<float>(engine.screen().height) - (next.y + next.height * 0.5f)};
        return hands.tap(centre, Finger::Button);
    }
    return false;
}

}  // namespace app::bot
