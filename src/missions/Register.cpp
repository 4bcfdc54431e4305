#include "missions/Register.h"

#include "missions/GamePlay.h"
#include "missions/PracticeRange.h"
#include "missions/TrainHealth.h"

namespace game {

void registerMissions(platform::ComponentRegistry& r) {
    r.add<PracticeRange>("PracticeRange");
    r.addStaticReset("GamePlay", [] { GamePlay::resetStatics(); });
    r.addStaticReset("TrainHealth", [] { TrainHealth::resetStatics(); });
}

}  // namespace game
