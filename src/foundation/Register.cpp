/*
 * Ties each foundation component type to the string it is registered under; a new component needs
 * its own line here.
 */
#include "foundation/Register.h"

#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"

namespace game {

void registerFoundation(platform::ComponentRegistry& r) {
    r.add<CoinsHandler>("CoinsHandler");
    r.add<PauseStaticVar>("PauseStaticVar");
    r.add<HitCounter>("HitCounter");
}

}  // namespace game
