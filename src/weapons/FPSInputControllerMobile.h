// FPSInputControllerMobile: turns the touches of the four on-screen zones
// (move, aim, shoot, zoom) into walking, turning, firing and zooming, and
// offers the operations the level's fire, scope and zoom buttons bind to.
// Dialogs disable it, which stops all touch input while they are shown.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/kit/TouchZone.h"

namespace platform {
class FirstPersonController;
class Operations;
class Texture;
}  // namespace platform

namespace game {

class GunHanddle;

class FPSInputControllerMobile : public platform::Component {
private:
    platform::Ref<GunHanddle> gunHanddle;
    platform::Ref<platform::FirstPersonController> FPSmotor;

public:
    platform::TouchZone touchMove;   // walking stick
    platform::TouchZone touchAim;    // drag to turn
    platform::TouchZone touchShoot;
    platform::TouchZone touchZoom;
    platform::TouchZone touchJump;   // authored but neither polled nor drawn
    std::shared_ptr<platform::Texture> ImgButton;
    float TouchSensMult = 0.05f;     // look input per pixel of drag

private:
    bool isShoot = false;            // the fire button is held
    bool invertLook_ = false;

public:
    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onWake() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onFrame() override;
    void onGui() override;

    // ---- bound to the level's buttons
    void ShootFirePointerTrue();
    void ShootFirePointerFalse();
    void AimGun();
    void AimGunPositive();
    void AimGunNegative();

    bool fireButtonHeld() const { return isShoot; }

    // The player's choices (PlayerSettings): the layout of the zones, and a
    // drag up looking down.
    void setLayout(const platform::TouchLayout& layout);
    void setInvertLook(bool on) { invertLook_ = on; }
    bool invertLook() const { return invertLook_; }

private:
    void coverTouchControls(bool covered);
};

}  // namespace game
