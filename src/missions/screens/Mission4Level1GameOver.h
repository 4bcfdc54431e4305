// The game-over screen of mission 4. Convoy levels (1, 2, 5) are lost when
// the vehicles that got through and those destroyed add up to all the level
// sends while the destroyed fall short; the rail levels compare the trains
// (level 3) or the enemies left on board (level 4) with the hits. Every
// such level is also lost when the player's health is gone. Other scenes
// never end here.
#pragma once

#include "missions/screens/LevelGameOverScreen.h"

namespace game {

class Mission4Level1GameOver : public LevelGameOverScreen {
public:
    int totalRequireSpawn = 0;  // vehicles or trains the level sends
    int totalRequireHit = 0;    // the level's target

    void describe(platform::Fields& f) override;

protected:
    Loss lossCondition() const override;
    bool bannerAtStart() const override { return false; }
};

}  // namespace game
