// The clear screen of mission 3: registered hits against the spawn group's
// size plus the level's bonus, as the mission 3 controller counts them.
#pragma once

#include "missions/screens/LevelClearScreen.h"

namespace game {

class Mission3Level1Clear : public LevelClearScreen {
public:
    static void operations(platform::Operations& ops);
    // Loads the scene the Next button names.
    void NextGame(std::string levelName);

protected:
    int counter() const override;
    bool storesFlagFor(std::string_view scene) const override;
    void targetFromScene() override;
};

}  // namespace game
