// The last save of a session, when the program closes.
#pragma once

#include <string>

#include "platform/prefs/PrefStore.h"

namespace app {

// Saves what is still pending, trying again a few times (another instance
// of the game may hold the store for a moment). When the last try fails,
// says plainly on the error stream that this session's progress could not
// be saved and why, and returns false.
bool saveProgressAtExit(platform::PrefStore& prefs);

}  // namespace app
