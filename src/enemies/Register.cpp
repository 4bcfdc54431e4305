#include "enemies/Register.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/ActivateNewEnemy.h"
#include "enemies/infantry/Enemy.h"
#include "enemies/infantry/EnemyRunPoint.h"
#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "enemies/infantry/PatrolMission1.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/infantry/StopAndDefend.h"
#include "enemies/props/ActivationCodeHitDown.h"
#include "enemies/props/AttackSound.h"
#include "enemies/props/BloodFallDownActive.h"
#include "enemies/props/SceneAnimations.h"
#include "enemies/props/SelfDestroy.h"
#include "enemies/props/SpawnNumberOnHead.h"

namespace game {

void registerEnemies(platform::ComponentRegistry& r) {
    r.add<MarineTroopHitDownToRun>("MarineTroopHitDownToRun");
    r.add<PatrolBehavior>("PatrolBehavior");
    r.add<PatrolMission1>("PatrolMission1");
    r.add<EnemyRunPoint>("EnemyRunPoint");
    r.add<Enemy>("Enemy");
    r.add<RandomInstantiate>("RandomInstantiate");
    r.add<ActivateNewEnemy>("ActivateNewEnemy");
    r.add<StopAndDefend>("StopAndDefend");
    r.add<Mission3Level1SpawnLogic>("Mission3Level1SpawnLogic");
    r.add<Mission3Spawn>("Mission3Spawn");
    r.add<AttackSound>("AttackSound");
    r.add<BloodFallDownActive>("BloodFallDownActive");
    r.add<DesrtoyeBlodd>("DesrtoyeBlodd");
    r.add<Destroy>("Destroy");
    r.add<SpawnNumberOnHead>("SpawnNumberOnHead");
    r.add<ActivationCodeHitDown>("ActivationCodeHitDown");
    r.add<TransformScaleZero>("TransformScaleZero");
    r.add<ActiveAnim>("ActiveAnim");
    r.add<ChangeSpotLightColor>("ChangeSpotLightColor");
}

}  // namespace game
