/*
 * Defines the counters and flags that levels share as statics. Level start goes through
 * resetStatics, which leaves PauseStaticVar::isPaused alone although that flag is defined here
 * too.
 */
#include "foundation/HitCounter.h"

#include "foundation/PauseStaticVar.h"

namespace game {

int HitCounter::deathHitCounter = 0;
int HitCounter::specialForceHitCounter = 0;
bool HitCounter::isClearOrOver = false;
float HitCounter::playerHealthMy = 1000.f;

bool PauseStaticVar::isPaused = false;

// A level starts with the counters at their program-start values.
void HitCounter::onStart() { resetStatics(); }

// These values repeat the initialisers above; change both together, or a level would start
// differently from the program.
void HitCounter::resetStatics() {
    deathHitCounter = 0;
    specialForceHitCounter = 0;
    isClearOrOver = false;
    playerHealthMy = 1000.f;
}

void HitCounter::describeStatics(platform::Fields& f) {
    f.field("deathHitCounter", deathHitCounter)
        .field("specialForceHitCounter", specialForceHitCounter)
        .field("isClearOrOver", isClearOrOver)
        .field("playerHealthMy", playerHealthMy);
}

}  // namespace game
