#include "enemies/Register.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/Patrol.h"
#include "enemies/vehicles/ActiveVan.h"
#include "enemies/vehicles/CounterIncreamentForTan.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "enemies/vehicles/LerpObject.h"
#include "enemies/vehicles/LerpOilVehicles.h"
#include "enemies/vehicles/TankAI.h"
#include "enemies/vehicles/TranslateTanks.h"
#include "enemies/vehicles/WheelRotaeDynamic.h"
#include "enemies/vehicles/WheelRotate.h"
#include "enemies/vehicles/WheelRotate2.h"
#include "enemies/vehicles/WingRotate.h"

namespace game {

void registerEnemies(platform::ComponentRegistry& r) {
    r.add<MarineTroopHitDownToRun>("MarineTroopHitDownToRun");
    r.add<Patrol>("Patrol");
    r.add<ActiveVan>("ActiveVan");
    r.add<CounterIncreamentForTan>("CounterIncreamentForTan");
    r.add<DeathCounterForOilVehicles>("DeathCounterForOilVehicles");
    r.add<LerpObject>("LerpObject");
    r.add<LerpOilVehicles>("LerpOilVehicles");
    r.add<TankAI>("TankAI");
    r.add<TranslateTanks>("TranslateTanks");
    r.add<WheelRotaeDynamic>("WheelRotaeDynamic");
    r.add<WheelRotate>("WheelRotate");
    r.add<WheelRotate2>("WheelRotate2");
    r.add<WingRotate>("WingRotate");
}

}  // namespace game
