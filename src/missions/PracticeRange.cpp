/*
 * Replaces a stored pack choice that is out of range and leaves a valid one alone.
 */
#include "missions/PracticeRange.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

namespace game {

void PracticeRange::onWake() {
    auto& prefs = engine().prefs();
    int pack = prefs.getInt(keys::Player1);
    // A stored 3 is kept, while 0 or 5 is replaced.
    if (pack < 1 || pack > 4) prefs.setInt(keys::Player1, defaultPack);
}

}  // namespace game
