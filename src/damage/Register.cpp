/*
 * Binds each damage component type to a text name in the registry. The names are written out by
 * hand, so renaming a class leaves its registered name unchanged until the string is edited too.
 */
#include "damage/Register.h"

#include "damage/DamageManager.h"
#include "damage/EnemyHealth.h"
#include "damage/HealthController.h"
#include "damage/Hit_Body.h"
#include "damage/Hit_Body2.h"
#include "damage/Hit_Head.h"
#include "damage/Hit_Normal.h"
#include "damage/ScoreManager.h"
#include "damage/Status.h"

namespace game {

void registerDamage(platform::ComponentRegistry& r) {
    r.add<DamageManager>("DamageManager");
    r.add<ScoreManager>("ScoreManager");
    r.add<HealthController>("HealthController");
    r.add<EnemyHealth>("EnemyHealth");
    r.add<Hit_Body2>("Hit_Body2");
    r.add<Hit_Head>("Hit_Head");
    r.add<Hit_Normal>("Hit_Normal");
    r.add<Status>("Status");
    r.add<Hit_Body>("Hit_Body");
}

}  // namespace game
