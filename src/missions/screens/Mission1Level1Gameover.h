// The game-over screen of mission 1. Levels 1, 3 and 5 are lost when the
// hits and the soldiers that got through add up to all the level sends while
// the hits fall short, when the timer runs out, or when the player's health
// is gone; levels 2 and 4 (special forces) the same by kills, without the
// health test and without the advert.
#pragma once

#include "missions/screens/LevelGameOverScreen.h"

namespace game {

class Mission1Level1Gameover : public LevelGameOverScreen {
public:
    int totalRequireSpawn = 0;  // enemies the level sends
    int totalRequireHit = 0;    // the level's target

    void describe(platform::Fields& f) override;

protected:
    Loss lossCondition() const override;
    bool advertOnRestart() const override { return false; }
};

}  // namespace game
