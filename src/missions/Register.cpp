#include "missions/Register.h"

#include "missions/hud/GamePlay.h"
#include "missions/screens/PlayerFire1.h"
#include "missions/screens/PlayerFire2.h"
#include "missions/screens/PlayerFire3.h"
#include "missions/screens/PlayerFire4.h"
#include "missions/PracticeRange.h"
#include "missions/TrainHealth.h"

namespace game {

void registerMissions(platform::ComponentRegistry& r) {
    r.add<PracticeRange>("PracticeRange");
    r.add<GamePlay>("GamePlay");
    r.add<PlayerFire1>("PlayerFire1");
    r.add<PlayerFire2>("PlayerFire2");
    r.add<PlayerFire3>("PlayerFire3");
    r.add<PlayerFire4>("PlayerFire4");
    r.addStaticReset("TrainHealth", [] { TrainHealth::resetStatics(); });
}

}  // namespace game
