// The game-over screen of mission 2: the level is lost only when the
// player's health is gone.
#pragma once

#include "missions/screens/LevelGameOverScreen.h"

namespace game {

class Mission2Level1GameOver : public LevelGameOverScreen {
protected:
    Loss lossCondition() const override;
};

}  // namespace game
