/*
 * Copies the two stored look sensitivities into the first-person controller on request;
 * SensitvityController's Done calls it once its sliders have written the same keys.
 */
#include "missions/sensitivity/SensitivitySaver.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/prefs/PrefStore.h"

namespace game {

void SensitivitySaver::describe(platform::Fields& f) { f.field("fpsController", fpsController); }

void SensitivitySaver::operations(platform::Operations& ops) {
    ops.add("SensitivitySet", &SensitivitySaver::SensitivitySet);
}

// fpsController must be set before this is called.
void SensitivitySaver::SensitivitySet() {
    auto& prefs = engine().prefs();
    fpsController->sensitivityX = prefs.getFloat(keys::XSens);
    fpsController->sensitivityY = prefs.getFloat(keys::YSens);
}

}  // namespace game
