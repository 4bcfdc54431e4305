#include "missions/Register.h"

#include "missions/GamePlay.h"
#include "missions/PracticeRange.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "missions/rail/CurrentTrainHealth.h"
#include "missions/rail/TrainHealth.h"

namespace game {

void registerMissions(platform::ComponentRegistry& r) {
    r.add<PracticeRange>("PracticeRange");
    r.addStaticReset("GamePlay", [] { GamePlay::resetStatics(); });
    r.add<TrainHealth>("TrainHealth");
    r.add<Checkpoint>("Checkpoint");
    r.add<CheckPointRail>("CheckPointRail");
    r.add<CurrentTrainHealth>("CurrentTrainHealth");
    // The instructions flags the trains and vans wait for, until their level
    // controllers are part of the game.
    r.addStaticReset("Mission1Levelk1Gameplay", [] { Mission1Levelk1Gameplay::resetStatics(); });
    r.addStaticReset("Mission3Level1Gameplay", [] { Mission3Level1Gameplay::resetStatics(); });
    r.addStaticReset("Mission4Level1GamePlay", [] { Mission4Level1GamePlay::resetStatics(); });
}

}  // namespace game
