/*
 * Waits until the instructions flag is down, then queues the activations by name and lowers
 * isStart so that they are queued once. The handlers run when their delays end and switch on
 * whichever objects are set.
 */
#include "enemies/vehicles/ActiveVan.h"

#include "missions/controllers/Mission3Level1Gameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace game {

using namespace platform;

void ActiveVan::describe(Fields& f) {
    f.field("vanObj", vanObj).field("vanObj2", vanObj2).field("HeliObj", HeliObj).field("isStart", isStart);
}

void ActiveVan::operations(Operations& ops) {
    // onFrame asks for these operations by the same strings, so a name changed here must change
    // there too.
    ops.add("ActiveVanObj", &ActiveVan::ActiveVanObj);
    ops.add("ActiveVanObj2", &ActiveVan::ActiveVanObj2);
    ops.add("HeliActive", &ActiveVan::HeliActive);
}

void ActiveVan::onFrame() {
    if (Mission3Level1Gameplay::isInstruction2 || !isStart) return;
    invoke("ActiveVanObj", kFirstVanDelay);
    invoke("ActiveVanObj2", kSecondVanDelay);
    // At 15 s the helicopter falls between the vans at 10 s and 20 s.
    if (engine().activeSceneName() == "Mission3Level3") invoke("HeliActive", kHeliDelay);
    isStart = false;
}

void ActiveVan::ActiveVanObj() {
    if (vanObj) vanObj->setActive(true);
}

void ActiveVan::ActiveVanObj2() {
    if (vanObj2) vanObj2->setActive(true);
}

void ActiveVan::HeliActive() {
    if (HeliObj) HeliObj->setActive(true);
}

}  // namespace game
