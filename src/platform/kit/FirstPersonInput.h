// FirstPersonInput: the keyboard-and-mouse path of the player rig, for the
// desktop window. It steers the FirstPersonController on its object and
// sends weapon commands to the gun handle as named operations:
//   Shoot()             while the fire key is held (the rifle keeps its rate)
//   Zoom()              zoom key pressed: scope up or down
//   ZoomAdjust(int)     mouse wheel: +1 one zoom step in, -1 one step out
//   Reload()            reload key pressed
//   HoldBreath(int)     hold-breath key: breathHeldNoise when pressed, 1 when let go
//   OffsetAdjust(Vec2)  aim-offset keys: +-offsetStep on x (left/right) or y (down/up)
//   <grenadeOperation>  grenade key pressed, on the `grenadeThrower` object
//   <nextWeaponOperation> next-weapon key pressed, on the gun-handle object
//   SelectGun(int)      weapon keys 1-4: that gun (0-3) of the armed pack
//
// Key names are those of Input.h ("w", "left ctrl", "mouse 1", ...).
// While the pointer is locked to the window (the game is being played, see
// CursorLockHide) the mouse looks without a held button; otherwise it looks
// while `lookKey` is held (empty: always), so that a free mouse can still
// press the on-screen controls, which it works as touch 0.
// Look input per pixel is mouseSensitivity x lookScale, negated on y when
// invertY is set (the player's settings write lookScale and invertY).
// Nothing is sent while game time stands still or the controller is off.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class FirstPersonController;
class Input;

class FirstPersonInput : public Component {
public:
    // ---- authored
    Ref<FirstPersonController> controller;  // the controller on this object when empty
    Ref<SceneObject> gunHandle;             // object of the gun handle; this object when empty
    std::string moveXAxis = "Horizontal";   // strafe axis (a/d)
    std::string moveZAxis = "Vertical";     // walk axis (s/w)
    std::string jumpKey = "space";
    std::string lookKey = "mouse 2";        // held for mouse look while the pointer is free; empty: always
    bool lookWhileLocked = true;            // a locked pointer looks without a held button
    // About a tenth of a degree per pixel at the controller's default 15
    // degrees per unit: a 100 px sweep turns some ten degrees unscoped.
    float mouseSensitivity = 0.007f;        // look input per pixel of mouse motion
    float lookScale = 1.f;                  // the player's sensitivity setting
    bool invertY = false;                   // mouse up looks down
    std::string fireKey = "mouse 0";
    std::string zoomKey = "mouse 1";
    std::string altZoomKey = "z";
    std::string reloadKey = "r";
    std::string holdBreathKey = "left shift";
    int breathHeldNoise = 0;                // HoldBreath argument while the key is held
    std::string offsetLeftKey = "j";
    std::string offsetRightKey = "l";
    std::string offsetUpKey = "i";
    std::string offsetDownKey = "k";
    float offsetStep = 1.f;                 // aim offset per key press (thousandths)
    std::string grenadeKey = "g";
    Ref<SceneObject> grenadeThrower;        // gets grenadeOperation; none: no grenade key
    std::string grenadeOperation = "bumb";
    std::string nextWeaponKey = "q";
    std::string nextWeaponOperation = "SwitchGunFtn";
    bool weaponNumberKeys = true;           // 1-4 pick a gun of the armed pack

    void describe(Fields& f) override;
    void onWake() override;
    void onFrame() override;

private:
    void steer(const Input& input);
    void command(const Input& input);
    void adjustOffset(const Input& input);
    // Calls `op` on the first component of the gun-handle object that has it.
    void send(const char* op, const OpArg& arg = {});
    void switchWeapons(const Input& input);
    bool mouseLooks(const Input& input) const;
    SceneObject* handleObject() const;
};

}  // namespace platform
