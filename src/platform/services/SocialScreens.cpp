/*
 * Both show calls append the screen and the current frame number to the request list, then log
 * that the screen is unavailable. count() goes through that list on each call, so there is no
 * separate counter to keep in step.
 */
#include "platform/services/SocialScreens.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

void SocialScreens::record(SocialScreen screen) {
    requests_.push_back(SocialRequest{screen, time_.frameCount()});
}

void SocialScreens::showLeaderboard() {
    record(SocialScreen::Leaderboard);
    Log::info("game services: the leaderboard screen is not available on this platform");
}

void SocialScreens::showAchievements() {
    record(SocialScreen::Achievements);
    Log::info("game services: the achievements screen is not available on this platform");
}

int SocialScreens::count(SocialScreen screen) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const SocialRequest& r) { return r.screen == screen; }));
}

}  // namespace platform
