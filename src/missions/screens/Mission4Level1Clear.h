// The clear screen of mission 4: convoy vehicles and trains destroyed against
// the authored target.
#pragma once

#include "missions/screens/LevelClearScreen.h"

namespace game {

class Mission4Level1Clear : public LevelClearScreen {
public:
    static void operations(platform::Operations& ops);
    // Loads the scene the Next button names.
    void NextGame(std::string levelName);

protected:
    int counter() const override;
    bool storesFlagFor(std::string_view scene) const override;
};

}  // namespace game
