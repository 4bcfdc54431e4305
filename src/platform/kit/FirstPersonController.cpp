/*
 * Turns the look, move and jump requests gathered during a frame into the rig's yaw, the camera's
 * pitch and a walked step. A sequence started in onEnable resumes once per frame and runs
 * lateFrame, whose order matters: turn sets the yaw that walk moves along, updateNoise prepares
 * what poseCamera adds, and measureViewChange reads the camera once it is posed. The requests are
 * cleared last, so each counts for one frame. Kick, forced rotation and noise are added only when
 * posing and stay out of yaw_ and pitch_, so they fade without shifting the player's aim.
 */
#include "platform/kit/FirstPersonController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {
// Downward speed kept while standing, so each move touches the ground and
// the body knows it is grounded (and follows the ground down slopes).
constexpr float kGroundStick = 2.f;
// A stun kick loses this share of itself every frame.
constexpr float kKickDecayPerFrame = 1.f / 20.f;
}  // namespace

void FirstPersonController::describe(Fields& f) {
    Component::describe(f);
    f.field("viewCamera", viewCamera)
        .field("gunCamera", gunCamera)
        .field("sensitivityX", sensitivityX)
        .field("sensitivityY", sensitivityY)
        .field("pitchLimit", pitchLimit)
        .field("lookSmoothing", lookSmoothing)
        .field("walkSpeed", walkSpeed)
        .field("jumpSpeed", jumpSpeed)
        .field("gravity", gravity)
        .field("forceRotationRecovery", forceRotationRecovery)
        .field("breathEase", breathEase)
        .field("noiseAmplitude", noiseAmplitude)
        .field("noiseSpeed", noiseSpeed)
        .field("sensitivityXMult", sensitivityXMult)
        .field("sensitivityYMult", sensitivityYMult)
        .field("aimNoise", aimNoise);
}

// Hold breath is deliberately not among them: the gun handle beside the
// controller owns that operation name and forwards it here.
void FirstPersonController::operations(Operations& ops) {
    ops.add("Stun", &FirstPersonController::stun);
    ops.add("HideGun", &FirstPersonController::hideGun);
}

void FirstPersonController::onWake() {
    body_ = getComponent<CharacterController>();
    if (viewCamera) return;
    // The gun camera is skipped so that it is not taken for the view. If no other camera is found,
    // viewCamera stays empty and the rig still turns and walks.
    for (Camera* camera : object().getComponentsInChildren<Camera>(true))
        if (camera != gunCamera.get()) {
            viewCamera = camera;
            return;
        }
}

void FirstPersonController::onStart() {
    // Current and target angles start equal, so the authored pose does not ease in from zero. A
    // camera x of 350 wraps to -10 and becomes a pitch of 10, looking up.
    yaw_ = targetYaw_ = mathf::wrapAngle(transform().localEulerAngles().y);
    if (Transform* cam = cameraTransform()) pitch_ = targetPitch_ = -mathf::wrapAngle(cam->localEulerAngles().x);
    targetPitch_ = mathf::clamp(targetPitch_, -pitchLimit, pitchLimit);
}

// The frame's work runs after every component's onFrame (sequences come
// next in the frame), so look and move requests made in this frame's onFrame
// by input components of any order are used in this frame, before render.
void FirstPersonController::onEnable() { startSequence(lateFrames()); }

// Without this, enabling again would start a second loop beside the first, and each frame's work
// would run twice.
void FirstPersonController::onDisable() { stopAllSequences(); }

Sequence FirstPersonController::lateFrames() {
    for (;;) {
        co_await nextFrame();
        lateFrame();
    }
}

void FirstPersonController::lateFrame() {
    float dt = time().deltaTime();
    turn(dt);
    walk(dt);
    updateNoise(dt);
    poseCamera();
    // Decay follows posing, so a new kick is shown once in full: stun(10) shows 10, then 9.5, then
    // 9.025.
    decayEffects(dt);
    measureViewChange();
    lookInput_ = {};
    moveInput_ = {};
    jumpInput_ = false;
}

// ---- input ---------------------------------------------------------------

void FirstPersonController::look(Vec2 input) { lookInput_ += input; }

void FirstPersonController::move(Vec3 direction) { moveInput_ += Vec3{direction.x, 0.f, direction.z}; }

// Requests are or-ed, so a component passing false cannot cancel a jump another one asked for.
void FirstPersonController::jump(bool held) { jumpInput_ = jumpInput_ || held; }

// ---- view effects ----------------------------------------------------------

void FirstPersonController::stun(float degrees) { kick_ = degrees; }

void FirstPersonController::forceRotation(Vec3 eulerDegrees) { forced_ = eulerDegrees; }

void FirstPersonController::hideGun(bool visible) {
    if (Camera* camera = gunCamera.get()) camera->setEnabled(visible);
}

void FirstPersonController::holdBreath(float noiseMultTarget) { noiseMultTarget_ = noiseMultTarget; }

// ---- state -----------------------------------------------------------------

Vec3 FirstPersonController::velocity() const { return body_ ? body_->velocity() : rigVelocity_; }

bool FirstPersonController::isGrounded() const { return body_ ? body_->isGrounded() : true; }

Transform* FirstPersonController::cameraTransform() const {
    Camera* camera = viewCamera.get();
    return camera ? &camera->transform() : nullptr;
}

// The share of the remaining distance to cover in dt. The exponential makes two half steps end
// where one whole step does, so easing keeps its pace at any frame rate: 25 per second over 1/60 s
// gives about 0.34. A rate of zero or less gives 1, which reaches the target at once.
float FirstPersonController::easeFactor(float perSecond, float dt) {
    if (perSecond <= 0.f) return 1.f;
    return 1.f - std::exp(-perSecond * dt);
}

// ---- the frame ------------------------------------------------------------

void FirstPersonController::turn(float dt) {
    targetYaw_ += lookInput_.x * sensitivityX * sensitivityXMult;
    // The target itself is clamped, so looking past the limit stores no excess and turning back
    // responds at once.
    targetPitch_ = mathf::clamp(targetPitch_ + lookInput_.y * sensitivityY * sensitivityYMult, -pitchLimit, pitchLimit);
    float k = easeFactor(lookSmoothing, dt);
    yaw_ += (targetYaw_ - yaw_) * k;
    pitch_ += (targetPitch_ - pitch_) * k;
    // Keep the angles small without changing where they point.
    float wrapped = mathf::wrapAngle(targetYaw_);
    // yaw_ shifts by the same whole turn as its target, which keeps the gap between them. With
    // yaw_ 185 and target 190, they become -175 and -170; wrapping the target alone would send the
    // view the long way round.
    yaw_ += wrapped - targetYaw_;
    targetYaw_ = wrapped;
    transform().setLocalRotation(Quat::euler(0.f, yaw_, 0.f));
}

void FirstPersonController::walk(float dt) {
    Vec3 direction = moveInput_;
    // Only longer input is shortened: (1, 0, 1) becomes about (0.71, 0, 0.71), so diagonals are no
    // faster, while a half-pushed stick still walks at half speed.
    if (direction.length() > 1.f) direction = direction.normalized();
    moveDirection_ = direction;
    if (dt <= 0.f) return;

    Vec3 horizontal = Quat::euler(0.f, yaw_, 0.f) * direction * walkSpeed;
    // With no usable body the rig slides without gravity or collision. The step is already turned
    // by the yaw, hence world space.
    if (!body_ || !body_->enabled()) {
        transform().translate(horizontal * dt, Space::World);
        rigVelocity_ = horizontal;
        return;
    }
    // Standing replaces the speed built up while falling, so a later drop starts slowly. In the
    // air gravity adds up: a jump at 5 m/s with gravity 20 is down to 4.6 after one airborne frame
    // of 0.02 s.
    if (body_->isGrounded())
        fallSpeed_ = jumpInput_ ? jumpSpeed : -kGroundStick;
    else
        fallSpeed_ -= gravity * dt;
    uint32_t flags = body_->move((horizontal + Vec3::up() * fallSpeed_) * dt);
    // Dropping the upward speed at a ceiling lets the fall begin next frame instead of pressing
    // against it until gravity has used the speed up.
    if ((flags & kCollidedAbove) && fallSpeed_ > 0.f) fallSpeed_ = 0.f;
}

void FirstPersonController::updateNoise(float dt) {
    noiseMult_ += (noiseMultTarget_ - noiseMult_) * easeFactor(breathEase, dt);
    Vec2 goal{};
    if (aimNoise) {
        noiseClock_ -= dt;
        // The clock starts at zero, so the first noisy frame picks a goal at once; at noiseSpeed
        // 1.5 the next follows after about 0.67 s. The speed test also guards the division.
        if (noiseClock_ <= 0.f && noiseSpeed > 0.f) {
            noiseGoal_ = random().insideUnitCircle();
            noiseClock_ = 1.f / noiseSpeed;
        }
        // Scaling here rather than when the goal is picked lets a change of breath act on the
        // current goal.
        goal = noiseGoal_ * (noiseAmplitude * noiseMult_);
    }
    // Three times the goal rate covers about 95% of the way before the next goal is due. With
    // aimNoise off the goal is zero, so the wander fades out.
    noise_ = Vec2::lerp(noise_, goal, easeFactor(noiseSpeed * 3.f, dt));
}

void FirstPersonController::poseCamera() {
    Transform* cam = cameraTransform();
    if (!cam) return;
    // Positive pitch looks up, which is a negative turn about the camera's x.
    Vec3 euler{-(pitch_ + kick_ + noise_.y) + forced_.x, noise_.x + forced_.y, forced_.z};
    // The whole local rotation is rebuilt each frame, so a rotation set on the camera elsewhere
    // lasts only until here; use forceRotation to add one.
    cam->setLocalRotation(Quat::euler(euler));
}

void FirstPersonController::decayEffects(float dt) {
    kick_ -= kick_ * kKickDecayPerFrame;
    forced_ *= 1.f - easeFactor(forceRotationRecovery, dt);
}

void FirstPersonController::measureViewChange() {
    Transform* cam = cameraTransform();
    // World angles take in the rig's yaw as well as the camera's own tilt.
    Vec3 now = cam ? cam->eulerAngles() : transform().eulerAngles();
    // deltaAngle takes the short way round, so 359 to 2 counts as 3, not -357. The first
    // measurement has nothing to compare with and gives zero.
    viewAngleDelta_ = hasLastEuler_ ? Vec3{mathf::deltaAngle(lastCameraEuler_.x, now.x),
                                           mathf::deltaAngle(lastCameraEuler_.y, now.y),
                                           mathf::deltaAngle(lastCameraEuler_.z, now.z)}
                                    : Vec3{};
    lastCameraEuler_ = now;
    hasLastEuler_ = true;
}

}  // namespace platform
