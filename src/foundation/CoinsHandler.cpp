/*
 * Keeps the balance in the preference store and the bonus in a static. AddCoins reads the balance,
 * adds the bonus, stopping at the int limits, and writes the sum back; the bonus itself is left
 * unchanged.
 */
#include "foundation/CoinsHandler.h"

#include "foundation/IntMath.h"
#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

namespace game {

int CoinsHandler::CoinsTotal = 0;

int CoinsHandler::getCoins() { return platform::Engine::current().prefs().getInt(keys::CoinsTotal); }

void CoinsHandler::AddCoins() {
    auto& prefs = platform::Engine::current().prefs();
    prefs.setInt(keys::CoinsTotal, addSaturated(prefs.getInt(keys::CoinsTotal), CoinsTotal));
}

void CoinsHandler::operations(platform::Operations& ops) { ops.add("AddCoins", &CoinsHandler::AddCoinsOperation); }

}  // namespace game
