#include "weapons/FPSInputControllerMobile.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/services/Services.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace game {

using namespace platform;

namespace {
constexpr int kTargetFrameRate = 60;
// In front of the rifle's crosshair (depth 1).
constexpr int kZoneDepth = 0;
}  // namespace

void FPSInputControllerMobile::describe(Fields& f) {
    f.field("touchMove", touchMove)
        .field("touchAim", touchAim)
        .field("touchShoot", touchShoot)
        .field("touchZoom", touchZoom)
        .field("touchJump", touchJump)
        .field("ImgButton", ImgButton)
        .field("TouchSensMult", TouchSensMult);
}

void FPSInputControllerMobile::operations(Operations& ops) {
    ops.add("ShootFirePointerTrue", &FPSInputControllerMobile::ShootFirePointerTrue);
    ops.add("ShootFirePointerFalse", &FPSInputControllerMobile::ShootFirePointerFalse);
    ops.add("AimGun", &FPSInputControllerMobile::AimGun);
    ops.add("AimGunPositive", &FPSInputControllerMobile::AimGunPositive);
    ops.add("AimGunNegative", &FPSInputControllerMobile::AimGunNegative);
}

void FPSInputControllerMobile::onWake() {
    FPSmotor = getComponent<FirstPersonController>();
    gunHanddle = getComponent<GunHanddle>();
}

void FPSInputControllerMobile::onStart() {
    if (auto* services = engine().findSystem<Services>()) services->app().setTargetFrameRate(kTargetFrameRate);
}

// A panel that owns the screen (a pause dialog, a briefing, a game-over or
// level-cleared panel) either stops the game or takes the player's controls
// away, which disables this component: the touch controls stand aside under
// it, as the first-run controls card does, and come back with the game.
void FPSInputControllerMobile::coverTouchControls(bool covered) {
    if (auto* input = engine().findSystem<Input>()) input->setTouchControlsCovered(covered);
}

void FPSInputControllerMobile::onEnable() { coverTouchControls(engine().time().timeScale() <= 0.f); }
void FPSInputControllerMobile::onDisable() { coverTouchControls(true); }
// The next scene starts with its own controls uncovered.
void FPSInputControllerMobile::onDestroy() { coverTouchControls(false); }

void FPSInputControllerMobile::onFrame() {
    coverTouchControls(engine().time().timeScale() <= 0.f);

    // Dragging right turns right, dragging up looks up (the drag's y runs down).
    Vec2 drag = touchAim.dragDirection();
    FPSmotor->look(Vec2(drag.x, invertLook_ ? drag.y : -drag.y) * TouchSensMult);

    // Pushing the stick up walks forward.
    Vec2 stick = touchMove.touchDirection();
    FPSmotor->move(Vec3(stick.x, 0.f, stick.y));

    const Input* input = engine().findSystem<Input>();
    FPSmotor->jump(input && input->getButton("Jump"));

    // The fire button and a resting finger in the fire zone may both ask in
    // one frame; the rifle's own rate refuses the second.
    if (isShoot) gunHanddle->Shoot();
    if (touchShoot.pressed()) gunHanddle->Shoot();
    if (touchZoom.released()) gunHanddle->ZoomToggle();
}

void FPSInputControllerMobile::onGui() {
    // A mouse-and-keyboard or controller player sees the scene, not the pads.
    if (auto* input = engine().findSystem<Input>(); input && !input->touchControlsShown()) return;
    GUI::setDepth(kZoneDepth);
    touchMove.draw();
    // Through a scope the look pad's outline would frame the target like a
    // smudge on the lens; the pad itself still turns the view.
    const Gun* gun = gunHanddle ? gunHanddle->CurrentGun.get() : nullptr;
    if (!gun || !gun->showsScope()) touchAim.draw();
    touchShoot.draw();
    touchZoom.draw();
}

void FPSInputControllerMobile::setLayout(const TouchLayout& layout) {
    for (TouchZone* zone : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump}) zone->setLayout(layout);
}

void FPSInputControllerMobile::ShootFirePointerTrue() { isShoot = true; }
void FPSInputControllerMobile::ShootFirePointerFalse() { isShoot = false; }
void FPSInputControllerMobile::AimGun() { gunHanddle->ZoomToggleMy(); }
void FPSInputControllerMobile::AimGunPositive() { gunHanddle->ZoomToggleMy2(); }
void FPSInputControllerMobile::AimGunNegative() { gunHanddle->ZoomToggleMy3(); }

}  // namespace game
