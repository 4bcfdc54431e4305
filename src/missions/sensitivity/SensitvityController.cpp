/*
 * Links two sliders to the preference store, and the store to the player's controller. onStart
 * finds the sliders, onFrame writes their values, and Done has SensitivitySaver read the same keys
 * back, so the controller gets what the last onFrame stored. The pause flag, the clear-or-over
 * flag and the time scale that Done resets are shared with the rest of the game.
 */
#include "missions/sensitivity/SensitvityController.h"

#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "foundation/PrefKeys.h"
#include "missions/FloatText.h"
#include "missions/sensitivity/SensitivitySaver.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

void SensitvityController::describe(Fields& f) {
    f.field("fpsController", fpsController)
        .field("fpsInputController", fpsInputController)
        .field("fpsInputMobileController", fpsInputMobileController)
        .field("boombThrough", boombThrough)
        .field("sensitivitySaver", sensitivitySaver)
        .field("xSliderObject", xSliderObject)
        .field("ySliderObject", ySliderObject)
        .field("xText", xText)
        .field("yText", yText);
}

void SensitvityController::operations(Operations& ops) { ops.add("Done", &SensitvityController::Done); }

void SensitvityController::onStart() {
    // onFrame reads both sliders without a test, so each of these objects must carry a UISlider.
    xSlider = xSliderObject->getComponent<UISlider>();
    ySlider = ySliderObject->getComponent<UISlider>();
}

void SensitvityController::onFrame() {
    auto& prefs = engine().prefs();
    // Storing on every frame means Done needs no save step of its own.
    prefs.setFloat(keys::XSens, xSlider->value());
    prefs.setFloat(keys::YSens, ySlider->value());
    xText->text = floatText(xSlider->value());
    yText->text = floatText(ySlider->value());
}

void SensitvityController::Done() {
    PauseStaticVar::isPaused = false;
    fpsController->setEnabled(true);
    fpsInputMobileController->setEnabled(true);
    boombThrough->setEnabled(true);
    sensitivitySaver->SensitivitySet();
    time().setTimeScale(1);
    object().setActive(false);
    HitCounter::isClearOrOver = false;
}

}  // namespace game
