// SocialScreens: the platform's game-services leaderboard and achievement
// screens. The desktop has no game services: requests are recorded and
// logged, and nothing is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Time.h"

namespace platform {

enum class SocialScreen { Leaderboard, Achievements };

struct SocialRequest {
    SocialScreen screen = SocialScreen::Leaderboard;
    uint64_t frame = 0;
};

class SocialScreens {
public:
    explicit SocialScreens(const Time& time) : time_(time) {}

    void showLeaderboard();
    void showAchievements();

    const std::vector<SocialRequest>& requests() const { return requests_; }
    int count(SocialScreen screen) const;

private:
    void record(SocialScreen screen);

    const Time& time_;
    std::vector<SocialRequest> requests_;
};

}  // namespace platform
