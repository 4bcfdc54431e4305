// The clear screen of mission 2: registered hits against the number of
// enemies the scatterer placed when the level loaded.
#pragma once

#include "missions/screens/LevelClearScreen.h"

namespace game {

class Mission2Level1Clear : public LevelClearScreen {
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
