/*
 * Saves at most twice with one 200 ms wait between the tries and none after the last, so a store
 * that stays locked holds up the exit only briefly before the message.
 */
#include "app/SaveAtExit.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace app {
namespace {

constexpr int kTries = 2;
constexpr auto kPauseBetweenTries = std::chrono::milliseconds(200);

}  // namespace

bool saveProgressAtExit(platform::PrefStore& prefs) {
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        if (prefs.save()) return true;
        if (attempt < kTries) std::this_thread::sleep_for(kPauseBetweenTries);
    }
    std::fprintf(stderr, "sniperpost: the progress of this session could not be saved to %s: %s\n",
                 prefs.file().string().c_str(), prefs.lastSaveError().c_str());
    return false;
}

}  // namespace app
