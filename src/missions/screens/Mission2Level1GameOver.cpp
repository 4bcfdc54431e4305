/*
 * Reports a loss, with the advert, once the player's health is zero or below.
 */
#include "missions/screens/Mission2Level1GameOver.h"

#include "foundation/HitCounter.h"

namespace game {

LevelGameOverScreen::Loss Mission2Level1GameOver::lossCondition() const {
    return HitCounter::playerHealthMy <= 0 ? Loss::WithAdvert : Loss::None;
}

}  // namespace game
