// The clear screen of mission 1 levels 2 and 4: special-forces kills against
// the authored target; Next goes on to levels 3 and 5.
#pragma once

#include "missions/screens/LevelClearScreen.h"

namespace game {

class Mission1Level2Clear : public LevelClearScreen {
public:
    static void operations(platform::Operations& ops);
    void NextGame();

protected:
    int counter() const override;
    bool storesFlagFor(std::string_view scene) const override;
};

}  // namespace game
