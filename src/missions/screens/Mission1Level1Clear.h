// The clear screen of mission 1 levels 1, 3 and 5: registered soldier hits
// against the authored target; Next goes on through the mission and, after
// level 5, to mission selection.
#pragma once

#include "missions/screens/LevelClearScreen.h"

namespace game {

class Mission1Level1Clear : public LevelClearScreen {
public:
    static void operations(platform::Operations& ops);
    void NextGame();

protected:
    int counter() const override;
    bool storesFlagFor(std::string_view scene) const override;
};

}  // namespace game
