/*
 * Plugs the death-hit counter and the list of flag-storing scenes into the shared clear screen,
 * and maps each of those scenes to the one that Next opens.
 */
#include "missions/screens/Mission1Level1Clear.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void Mission1Level1Clear::operations(platform::Operations& ops) {
    LevelClearScreen::operations(ops);
    ops.add("NextGame", &Mission1Level1Clear::NextGame);
}

int Mission1Level1Clear::counter() const { return HitCounter::deathHitCounter; }

bool Mission1Level1Clear::storesFlagFor(std::string_view scene) const {
    return sceneIsOneOf(scene, {"Mission1Level1", "Mission1Level3", "Mission1Level5"});
}

// A scene name outside these three matches no branch: no load is requested, and only the panel is
// left.
void Mission1Level1Clear::NextGame() {
    const std::string& scene = engine().activeSceneName();
    if (scene == "Mission1Level1") engine().loadScene("Mission1Level2");
    else if (scene == "Mission1Level3") engine().loadScene("Mission1Level4");
    else if (scene == "Mission1Level5") engine().loadScene("SelectScene");
    leavePanel();
}

}  // namespace game
