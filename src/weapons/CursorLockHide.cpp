#include "weapons/CursorLockHide.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

void CursorLockHide::onStart() {
    if (auto* services = engine().findSystem<platform::Services>()) services->app().setCursorVisible(false);
}

// The pointer is the player's aim only while the game runs and the level
// hands the player the controls: a briefing or a dialog that switches the
// touch controls off wants the pointer for its buttons.
void CursorLockHide::onFrame() {
    bool playing = time().timeScale() > 0.f;
    if (auto* touch = getComponent<FPSInputControllerMobile>()) playing = playing && touch->isActiveAndEnabled();
    lock(playing);
}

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
