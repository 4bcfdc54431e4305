// FirstPersonInput: the keyboard-and-mouse path of the player rig, for the
// desktop window. It steers the FirstPersonController on its object and
// sends weapon commands to the gun handle as named operations:
//   Shoot()             while the fire key is held (the rifle keeps its rate)
//   Zoom()              zoom key pressed: scope up or down
//   ZoomAdjust(int)     mouse wheel: +1 one zoom step in, -1 one step out
//   Reload()            reload key pressed
//   HoldBreath(int)     hold-breath key: breathHeldNoise when pressed, 1 when let go
//   OffsetAdjust(Vec2)  aim-offset keys: +-offsetStep on x (left/right) or y (down/up)
//
// Key names are those of Input.h ("w", "left ctrl", "mouse 1", ...).
// Mouse look works while `lookKey` is held (empty: always), so that the
// mouse can still press the on-screen controls, which it works as touch 0.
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
    std::string lookKey = "mouse 1";        // held for mouse look; empty: always
    float mouseSensitivity = 0.05f;         // look input per pixel of mouse motion
    std::string fireKey = "left ctrl";
    std::string zoomKey = "z";
    std::string reloadKey = "r";
    std::string holdBreathKey = "left shift";
    int breathHeldNoise = 0;                // HoldBreath argument while the key is held
    std::string offsetLeftKey = "j";
    std::string offsetRightKey = "l";
    std::string offsetUpKey = "i";
    std::string offsetDownKey = "k";
    float offsetStep = 1.f;                 // aim offset per key press (thousandths)

    void describe(Fields& f) override;
    void onWake() override;
    void onFrame() override;

private:
    void steer(const Input& input);
    void command(const Input& input);
    void adjustOffset(const Input& input);
    // Calls `op` on the first component of the gun-handle object that has it.
    void send(const char* op, const OpArg& arg = {});
    SceneObject* handleObject() const;
};

}  // namespace platform
