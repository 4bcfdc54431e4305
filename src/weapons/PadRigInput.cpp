#include "weapons/PadRigInput.h"

#include <cmath>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/input/PadInput.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiSystem.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace game {

using namespace platform;

namespace {
// The player rig's authored touch look multiplier: a rig with another one
// turns the stick by the same ratio.
constexpr float kDefaultTouchSens = 0.05f;

// The level's dialog buttons that go on with the game: the pause panel's
// resume, the briefing's OK, the clear screen's next level. Only one of
// them is ever shown at a time.
constexpr std::string_view kConfirmButtons[] = {"Resume", "OK", "Next"};

// Small deflections turn finely, a full push turns fast.
Vec2 lookCurve(Vec2 stick) {
    float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    return stick * length;
}
}  // namespace

PadRigInput::PadRigInput(Engine& engine) : engine_(engine) {
    // A dialog's focus starts on the button that goes on with the game.
    if (auto* ui = engine_.findSystem<UiSystem>())
        for (std::string_view name : kConfirmButtons) ui->navigation().preferredFirst.emplace_back(name);
}

void PadRigInput::beginFrame() {
    auto* pad = engine_.findSystem<PadInput>();
    if (!pad) return;
    pad->beginFrame();  // this frame's values, if the Input phase has not applied them
    pad->setDrivingPlay(false);
    if (!pad->connected()) return;
    // With the menus' focus up, A presses what it is on.
    const auto* ui = engine_.findSystem<UiSystem>();
    const bool focusShown = ui && ui->navigation().active();
    if (pad->getActionDown(PadAction::Confirm) && !focusShown) confirm();
    for (FPSInputControllerMobile* touch : engine_.findObjectsOfType<FPSInputControllerMobile>())
        if (touch->isActiveAndEnabled()) {
            pad->setDrivingPlay(true);
            drive(*touch, *pad);
        }
}

void PadRigInput::confirm() {
    for (std::string_view name : kConfirmButtons)
        for (UIButton* b : engine_.findObjectsOfType<UIButton>())
            if (b->object().name() == name && b->isActiveAndEnabled() && b->interactable) {
                b->click();
                return;
            }
}

void PadRigInput::drive(FPSInputControllerMobile& touch, const PadInput& pad) {
    auto* guns = touch.getComponent<GunHanddle>();
    bool scoped = guns && guns->CurrentGun && guns->CurrentGun->Zooming;
    steer(touch, pad, scoped);
    weapons(touch, pad, scoped);
}

void PadRigInput::steer(FPSInputControllerMobile& touch, const PadInput& pad, bool scoped) {
    auto* motor = touch.getComponent<FirstPersonController>();
    if (!motor) return;
    Vec2 walk = pad.leftStick();
    motor->move({walk.x, 0.f, walk.y});
    float scale = lookSpeed * (touch.TouchSensMult / kDefaultTouchSens) * engine_.time().unscaledDeltaTime();
    if (scoped) scale *= scopedLookScale;
    Vec2 turn = lookCurve(pad.rightStick());
    if (touch.invertLook()) turn.y = -turn.y;  // the player's invert setting, as for touch
    if (turn != Vec2{}) motor->look(turn * scale);
    if (pad.getAction(PadAction::Jump)) motor->jump(true);
}

void PadRigInput::weapons(FPSInputControllerMobile& touch, const PadInput& pad, bool scoped) {
    SceneObject& rig = touch.object();
    auto* guns = touch.getComponent<GunHanddle>();
    if (pad.getAction(PadAction::Fire)) {
        if (UIButton* rocket = shownButton(rig, "RocketButton")) {
            if (pad.getActionDown(PadAction::Fire)) rocket->click();  // the launcher is up: one rocket per pull
        } else if (guns) {
            guns->Shoot();  // the rifle's own rate paces a held trigger, as a held finger
        }
    }
    // The scope stays up while the trigger is held.
    if (pad.getActionDown(PadAction::Scope) && !scoped) touch.AimGun();
    if (pad.getActionUp(PadAction::Scope) && scoped) touch.AimGun();
    if (pad.getActionDown(PadAction::ZoomIn)) touch.AimGunPositive();
    if (pad.getActionDown(PadAction::ZoomOut)) touch.AimGunNegative();
    if (pad.getActionDown(PadAction::Reload)) pressButton(rig, {"ReloadButton"});
    if (pad.getActionDown(PadAction::Grenade)) pressButton(rig, {"GrenadeButton"});
    if (pad.getActionDown(PadAction::SwitchWeapon))
        pressButton(rig, {"WeaponToggleButton", "NextRifleButton", "NextLauncherButton"});
    if (pad.getActionDown(PadAction::NextWeapon)) pressButton(rig, {"NextRifleButton", "NextLauncherButton"});
}

UIButton* PadRigInput::shownButton(SceneObject& rig, std::string_view name) {
    for (UIButton* b : rig.getComponentsInChildren<UIButton>())
        if (b->object().name() == name && b->isActiveAndEnabled() && b->interactable) return b;
    return nullptr;
}

bool PadRigInput::pressButton(SceneObject& rig, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (UIButton* b = shownButton(rig, name)) {
            b->click();
            return true;
        }
    return false;
}

}  // namespace game
