// FirstPersonController: the player rig's body and view. It sits on the rig
// object (which turns left and right), with the view camera on a child
// (which tilts up and down) and a second camera that renders the held gun.
//
// Input arrives as this frame's requests: look(), move() and jump(). Several
// input components may feed one controller (touch controls and the keyboard
// path); their requests add up and are used once, at the end of the frame,
// then cleared, so a disabled input component leaves the player still.
//
// Each frame, after all components' onFrame (so the input of this frame is
// used in this frame, whatever the order of the components):
//   1. target yaw   += look.x x sensitivityX x sensitivityXMult
//      target pitch += look.y x sensitivityY x sensitivityYMult (clamped to
//      +-pitchLimit; positive looks up); yaw and pitch ease towards their
//      targets (lookSmoothing).
//   2. the rig walks by the move direction (x sideways, z forward, in the
//      rig's frame) through its CharacterController, with gravity and a
//      jump while grounded; without a CharacterController it slides freely.
//   3. the camera shows pitch + stun kick + aim noise + forced rotation;
//      the kick then loses a twentieth of its value, the forced rotation
//      eases back to zero, the noise multiplier eases to its hold-breath
//      target.
//   4. viewAngleDelta() becomes the camera's Euler angles now minus last
//      frame's.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Camera;
class CharacterController;
class Operations;

class FirstPersonController : public Component {
public:
    // ---- authored
    Ref<Camera> viewCamera;  // the player's view; first Camera below the rig when empty
    Ref<Camera> gunCamera;   // renders the held gun; hideGun() switches it
    float sensitivityX = 15.f;  // look input -> degrees of yaw
    float sensitivityY = 15.f;  // look input -> degrees of pitch
    float pitchLimit = 80.f;    // degrees up and down from level
    float lookSmoothing = 25.f; // per second; 0 turns at once
    float walkSpeed = 4.f;      // m/s at full stick
    float jumpSpeed = 5.f;      // m/s upwards at take-off
    float gravity = 20.f;       // m/s^2 while airborne
    float forceRotationRecovery = 6.f;  // per second: forced rotation back to zero
    float breathEase = 3.f;             // per second: noise multiplier to its target
    float noiseAmplitude = 1.f;         // degrees of aim wander at multiplier 1
    float noiseSpeed = 1.5f;            // new wander goals per second

    // ---- written by the weapon every frame
    float sensitivityXMult = 1.f;  // horizontal look multiplier (zoom)
    float sensitivityYMult = 1.f;  // vertical look multiplier (zoom)
    bool aimNoise = false;         // random aim wander while set

    void describe(Fields& f) override;
    static void operations(Operations& ops);
    void onWake() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    // ---- this frame's input (adds up; used and cleared at the end of the frame)
    void look(Vec2 input);
    // Local direction: x sideways (right), z forward; y is ignored.
    void move(Vec3 direction);
    // Held jump input: the body jumps when it stands on ground.
    void jump(bool held);

    // ---- view effects
    // Sets a vertical kick of `degrees` (up) that loses 1/20 of itself per frame.
    void stun(float degrees);
    // Sets an extra camera rotation (Euler degrees) that eases back to zero.
    void forceRotation(Vec3 eulerDegrees);
    // Switches the gun camera on (`visible`) or off.
    void hideGun(bool visible);
    // Target of the aim-noise multiplier (1 normal, 0 steady); eased towards.
    void holdBreath(float noiseMultTarget);

    // ---- what the weapon reads
    // The camera's Euler angles now minus last frame's, each in (-180, 180].
    Vec3 viewAngleDelta() const { return viewAngleDelta_; }
    // The local move direction used in the last frame (x sideways, z forward).
    Vec3 moveDirection() const { return moveDirection_; }
    // The character body's velocity (m/s), or the rig's own when it has none.
    Vec3 velocity() const;
    bool isGrounded() const;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }  // positive looks up
    float targetYaw() const { return targetYaw_; }
    float targetPitch() const { return targetPitch_; }
    float stunKick() const { return kick_; }
    Vec3 forcedRotation() const { return forced_; }
    float noiseMult() const { return noiseMult_; }
    Vec2 noiseOffset() const { return noise_; }  // degrees (yaw, pitch)

private:
    Sequence lateFrames();
    void lateFrame();
    void turn(float dt);
    void walk(float dt);
    void updateNoise(float dt);
    void poseCamera();
    void decayEffects(float dt);
    void measureViewChange();
    Transform* cameraTransform() const;
    static float easeFactor(float perSecond, float dt);

    CharacterController* body_ = nullptr;
    Vec2 lookInput_{};
    Vec3 moveInput_{};
    bool jumpInput_ = false;
    Vec3 moveDirection_{};
    float yaw_ = 0, pitch_ = 0, targetYaw_ = 0, targetPitch_ = 0;
    float kick_ = 0;
    Vec3 forced_{};
    float noiseMult_ = 1, noiseMultTarget_ = 1;
    Vec2 noise_{}, noiseGoal_{};
    float noiseClock_ = 0;
    float fallSpeed_ = 0;   // m/s, up positive
    Vec3 rigVelocity_{};    // when there is no character body
    Vec3 viewAngleDelta_{};
    Vec3 lastCameraEuler_{};
    bool hasLastEuler_ = false;
};

}  // namespace platform
