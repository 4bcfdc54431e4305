/*
 * Stores flags as text and compares it exactly, so "True" or "1" reads as unset; writeFlag can
 * only set a flag.
 */
#include "foundation/PrefKeys.h"

#include "platform/prefs/PrefStore.h"

namespace game::keys {

bool readFlag(const platform::PrefStore& prefs, std::string_view key) { return prefs.getString(key) == "true"; }

void writeFlag(platform::PrefStore& prefs, std::string_view key) { prefs.setString(key, "true"); }

}  // namespace game::keys
