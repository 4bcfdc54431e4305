/*
 * Keeps one music object alive across scene loads and sets its volume each frame from the active
 * scene's name.
 */
#include "frontend/menu/DonotDes.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace game {

void DonotDes::onWake() {
    engine().dontDestroyOnLoad(object());
    platform::SceneObject* found = engine().find(object().name());
    // The search by name can return this very object, so it is compared first, or the object would
    // destroy itself.
    if (found && found != &object()) engine().destroy(found);
}

void DonotDes::onFrame() {
    const std::string_view scene = engine().activeSceneName();
    if (scene == "Menu" || scene == "SelectScene" || scene == "SelectGunNew")
        aud->setVolume(1);
    else
        aud->setVolume(aud->volume() - kFadeStep);
}

}  // namespace game
