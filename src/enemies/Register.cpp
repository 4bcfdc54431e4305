#include "enemies/Register.h"

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/air/ActivateHeliEnemy.h"
#include "enemies/air/HeliCopterAI.h"
#include "enemies/air/HeliCopterAIActivation.h"
#include "enemies/air/HeliDamageTrigger.h"
#include "enemies/air/HeliRotor.h"
#include "enemies/air/TranslateHeli.h"
#include "enemies/air/waitAndOpenAttackHeli.h"

namespace game {

void registerEnemies(platform::ComponentRegistry& r) {
    r.add<MarineTroopHitDownToRun>("MarineTroopHitDownToRun");
    r.add<TranslateHeli>("TranslateHeli");
    r.add<HeliCopterAI>("HeliCopterAI");
    r.add<HeliCopterAIActivation>("HeliCopterAIActivation");
    r.add<HeliDamageTrigger>("HeliDamageTrigger");
    r.add<ActivateHeliEnemy>("ActivateHeliEnemy");
    r.add<waitAndOpenAttackHeli>("waitAndOpenAttackHeli");
    r.add<HeliRotor>("HeliRotor");
}

}  // namespace game
