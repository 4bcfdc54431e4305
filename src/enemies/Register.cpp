/*
 * Fills the component registry it is handed with the enemy behaviours, pairing each C++ type with
 * a text name. Each name repeats the spelling of its class, odd spellings included, and appears
 * once in the list. The function keeps no state and has no conditions: it is one add call per
 * type. A new behaviour therefore needs both its header among the includes and a line of its own
 * in the function.
 */
#include "enemies/Register.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/air/ActivateHeliEnemy.h"
#include "enemies/air/HeliCopterAI.h"
#include "enemies/air/HeliCopterAIActivation.h"
#include "enemies/air/HeliDamageTrigger.h"
#include "enemies/air/HeliRotor.h"
#include "enemies/air/SpawnHeliEnemy.h"
#include "enemies/air/TranslateHeli.h"
#include "enemies/air/waitAndOpenAttackHeli.h"
#include "enemies/infantry/ActivateNewEnemy.h"
#include "enemies/infantry/Enemy.h"
#include "enemies/infantry/SoldierUniform.h"
#include "enemies/infantry/EnemyRunPoint.h"
#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/Patrol.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "enemies/infantry/PatrolMission1.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/infantry/Spawn.h"
#include "enemies/infantry/StopAndDefend.h"
#include "enemies/infantry/waitAndOpenAttack.h"
#include "enemies/props/ActivationCodeHitDown.h"
#include "enemies/props/AttackSound.h"
#include "enemies/props/BloodFallDownActive.h"
#include "enemies/props/SceneAnimations.h"
#include "enemies/props/SelfDestroy.h"
#include "enemies/props/SpawnNumberOnHead.h"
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

// The text is a separate literal and is not derived from the type. Renaming a class leaves its
// registered name as it was, and the compiler does not notice when the two drift apart.
void registerEnemies(platform::ComponentRegistry& r) {
    r.add<MarineTroopHitDownToRun>("MarineTroopHitDownToRun");
    r.add<PatrolBehavior>("PatrolBehavior");
    r.add<PatrolMission1>("PatrolMission1");
    // Works on two types registered above: near its trigger point it disables a PatrolBehavior and
    // enables a MarineTroopHitDownToRun.
    r.add<EnemyRunPoint>("EnemyRunPoint");
    r.add<Enemy>("Enemy");
    r.add<SoldierUniform>("SoldierUniform");
    r.add<RandomInstantiate>("RandomInstantiate");
    r.add<ActivateNewEnemy>("ActivateNewEnemy");
    r.add<StopAndDefend>("StopAndDefend");
    r.add<Spawn>("Spawn");
    r.add<waitAndOpenAttack>("waitAndOpenAttack");
    r.add<Mission3Level1SpawnLogic>("Mission3Level1SpawnLogic");
    // Declared in Mission3Level1SpawnLogic.h beside the type above, so it has no include under its
    // own name. The class adds nothing to Component.
    r.add<Mission3Spawn>("Mission3Spawn");
    r.add<AttackSound>("AttackSound");
    r.add<BloodFallDownActive>("BloodFallDownActive");
    // The class itself is spelled this way; changing the text alone would change the registered
    // name while the type kept its own.
    r.add<DesrtoyeBlodd>("DesrtoyeBlodd");
    r.add<Destroy>("Destroy");
    r.add<SpawnNumberOnHead>("SpawnNumberOnHead");
    r.add<ActivationCodeHitDown>("ActivationCodeHitDown");
    r.add<TransformScaleZero>("TransformScaleZero");
    r.add<ActiveAnim>("ActiveAnim");
    r.add<ChangeSpotLightColor>("ChangeSpotLightColor");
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
    // The helicopter behaviours lean on one another: ActivateHeliEnemy polls heliReached on
    // TranslateHeli, and HeliCopterAIActivation enables HeliCopterAI.
    r.add<TranslateHeli>("TranslateHeli");
    r.add<HeliCopterAI>("HeliCopterAI");
    r.add<HeliCopterAIActivation>("HeliCopterAIActivation");
    r.add<HeliDamageTrigger>("HeliDamageTrigger");
    r.add<ActivateHeliEnemy>("ActivateHeliEnemy");
    r.add<waitAndOpenAttackHeli>("waitAndOpenAttackHeli");
    r.add<HeliRotor>("HeliRotor");
    r.add<SpawnHeliEnemy>("SpawnHeliEnemy");
}

}  // namespace game
