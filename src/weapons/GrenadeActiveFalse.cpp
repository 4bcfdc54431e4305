#include "weapons/GrenadeActiveFalse.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

using namespace platform;

void GrenadeActiveFalse::describe(Fields& f) { f.field("grenade", grenade); }

void GrenadeActiveFalse::operations(Operations& ops) {
    ops.add("DeActivate", &GrenadeActiveFalse::DeActivate);
    ops.add("Activate", &GrenadeActiveFalse::Activate);
}

// The arm rig comes up with each throw: the grenade is in the hand until it
// is thrown (0.5 s before the real one leaves the thrower).
void GrenadeActiveFalse::onEnable() {
    grenade->setActive(true);
    DeActivate();
}

void GrenadeActiveFalse::DeActivate() { startSequence(setGrenadeLater(false)); }

void GrenadeActiveFalse::Activate() { startSequence(setGrenadeLater(true)); }

Sequence GrenadeActiveFalse::setGrenadeLater(bool active) {
    co_await wait(kHoldTime);
    grenade->setActive(active);
}

}  // namespace game
