// The coin wallet: the stored balance "CoinsTotal" and the head-shot bonus
// counter of the running program.
#pragma once

#include "platform/core/Registry.h"

namespace game {

class CoinsHandler : public platform::Component {
public:
    // Head-shot bonus coins of this run; never reset by the game.
    static int CoinsTotal;

    static int getCoins();
    // Adds the run's bonus counter to the stored balance (bound to UI only).
    static void AddCoins();
    void AddCoinsOperation() { AddCoins(); }

    static void operations(platform::Operations& ops);
    static void resetStatics() { CoinsTotal = 0; }
    static void describeStatics(platform::Fields& f) { f.field("CoinsTotal", CoinsTotal); }
};

}  // namespace game
