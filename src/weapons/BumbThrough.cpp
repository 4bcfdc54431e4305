#include "weapons/BumbThrough.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiStyle.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UIText.h"
#include "weapons/Gun.h"
#include "weapons/SwichGun.h"

namespace game {

using namespace platform;

void BumbThrough::describe(Fields& f) {
    f.field("grenadeBtn", grenadeBtn)
        .field("grenadeText", grenadeText)
        .field("cannonball", cannonball)
        .field("bumbThrougSound", bumbThrougSound)
        .field("bumbCount", bumbCount)
        .field("through", through)
        .field("mySkin", mySkin)
        .field("players", players)
        .field("playerGrenade", playerGrenade)
        .field("bumbAnim", bumbAnim);
}

void BumbThrough::operations(Operations& ops) {
    ops.add("bumb", &BumbThrough::bumb);
    ops.add("waiteMe", &BumbThrough::waiteMe);
}

void BumbThrough::onStart() { total = bumbCount; }

void BumbThrough::onFrame() {
    grenadeText->text = std::to_string(bumbCount) + "/" + std::to_string(total);
    // No grenade while the eye is at the scope or the launcher is on the
    // shoulder; the count over the button goes with it.
    const bool throwable = !Gun::staticIsZooming && !SwichGun::isLancherActive;
    grenadeBtn->setActive(throwable);
    grenadeText->setEnabled(throwable);
}

void BumbThrough::bumb() {
    if (bumbCount <= 0) return;
    playerGrenade->setActive(true);
    waiteMe();
    // The count drops at the press, not when the grenade leaves the hand.
    --bumbCount;
}

void BumbThrough::waiteMe() { startSequence(throwSequence()); }

Sequence BumbThrough::throwSequence() {
    bumbAnim = true;
    Ref<SceneObject> lowered;
    for (auto& rig : players) {
        if (rig && rig->activeSelf()) {
            rig->setActive(false);
            lowered = rig;
        }
    }

    co_await wait(kThrowDelay);

    SceneObject* grenade = engine().spawn(*cannonball, transform().position(), Quat::identity());
    projectile = grenade;
    if (grenade) {
        auto* body = grenade->getComponent<RigidBody>();
        if (!body) body = grenade->getComponentInChildren<RigidBody>();
        if (body) body->addForce(transform().forward() * kThrowForce);
    }
    PlayAudioClip(*this, bumbThrougSound, transform().position(), 1.f);

    bumbAnim = false;
    playerGrenade->setActive(false);
    // A second throw begun during the first found no rig up: nothing to bring back.
    if (lowered) lowered->setActive(true);
}

}  // namespace game
