/*
 * Shows one launcher model of a list at a time and steps through those whose preference flags are
 * set. Start-up shows the model held in the static index, then sets both unlock flags.
 * SwitchLancher moves the handler's own index on, shows that model and copies the index into the
 * static, which outlives the component.
 */
#include "weapons/LancherSwitchHandler.h"

#include <string>

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"

namespace game {

using namespace platform;

int LancherSwitchHandler::lastLancherActive = 0;

void LancherSwitchHandler::describe(Fields& f) { f.field("lacherObjects", lacherObjects); }

void LancherSwitchHandler::operations(Operations& ops) {
    ops.add("SwitchLancher", &LancherSwitchHandler::SwitchLancher);
}

void LancherSwitchHandler::onStart() {
    showOnly(lastLancherActive);
    // Every level with a launcher hands out both unlockable models.
    keys::writeFlag(engine().prefs(), kLancher3Key);
    keys::writeFlag(engine().prefs(), kLancher2Key);
}

void LancherSwitchHandler::SwitchLancher() {
    stepIndex();
    showOnly(index);
    lastLancherActive = index;
}

void LancherSwitchHandler::stepIndex() {
    const int count = static_cast<int>(lacherObjects.size());
    const PrefStore& prefs = engine().prefs();
    const bool second = keys::readFlag(prefs, kLancher2Key);
    const bool third = keys::readFlag(prefs, kLancher3Key);
    // The last entry wraps to 0 whatever the flags say. An empty list lands here too, since 0 >=
    // -1, and keeps index at 0.
    if (index >= count - 1) {
        index = 0;
    } else if (index == 1) {
        if (second) index = third ? 2 : 0;
        if (third && index == 1) index = 2;
    } else if (index == 0) {
        // With both flags set 0 goes to 1, and the test below no longer matches; with only the
        // third set, 1 is skipped and 0 goes to 2.
        if (second) index = 1;
        if (third && index == 0) index = 2;
        Log::info("Debug" + std::to_string(index));
    }
}

// An index past the end of the list (a remembered model the level does not
// have) shows none rather than failing.
void LancherSwitchHandler::showOnly(int shown) {
    for (auto& model : lacherObjects)
        if (model) model->setActive(false);
    if (shown >= 0 && shown < static_cast<int>(lacherObjects.size()) && lacherObjects[static_cast<size_t>(shown)])
        lacherObjects[static_cast<size_t>(shown)]->setActive(true);
}

}  // namespace game
