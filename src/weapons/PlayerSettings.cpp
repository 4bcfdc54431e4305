#include "weapons/PlayerSettings.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"

namespace game {

using namespace platform;

void PlayerSettings::apply() {
    auto& prefs = engine().prefs();
    if (auto* body = getComponent<FirstPersonController>()) {
        const float x = prefs.getFloat(keys::XSens), y = prefs.getFloat(keys::YSens);
        if (x > 0.f) body->sensitivityX = x;
        if (y > 0.f) body->sensitivityY = y;
    }
    if (auto* keysAndMouse = getComponent<FirstPersonInput>()) keysAndMouse->invertY = prefs.getInt("InvertLook") != 0;
    if (auto* input = engine().findSystem<Input>()) input->setTouchControlsEnabled(prefs.getInt("TouchControls", 1) != 0);
}

}  // namespace game
