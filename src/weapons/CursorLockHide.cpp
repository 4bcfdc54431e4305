#include "weapons/CursorLockHide.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"

namespace game {

void CursorLockHide::onStart() {
    if (auto* services = engine().findSystem<platform::Services>()) services->app().setCursorVisible(false);
}

void CursorLockHide::onFrame() { lock(time().timeScale() > 0.f); }

// A level that ends or a rig that goes away hands the pointer back.
void CursorLockHide::onDisable() { lock(false); }

void CursorLockHide::lock(bool locked) {
    auto* services = engine().findSystem<platform::Services>();
    if (!services) return;
    services->app().setCursorLocked(locked);
    services->app().setCursorVisible(!locked);
    // A locked pointer aims and fires: it must not also press the
    // on-screen controls under the crosshair as touch 0.
    if (auto* input = engine().findSystem<platform::Input>()) input->setMouseActsAsTouch(!locked);
}

}  // namespace game
