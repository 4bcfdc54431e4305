/*
 * Reads the Input system each frame and turns keys, axes, mouse motion and the wheel into steering
 * and weapon commands. Steering goes to the controller as move, look and jump requests, which it
 * gathers until its own late step. Weapon commands go out by operation name, mostly through send,
 * which picks the receiving component on the handle object. Before either happens, onFrame ends
 * early when there is no Input, when time stands still, or when the controller is switched off.
 */
#include "platform/kit/FirstPersonInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/services/Services.h"

namespace platform {

void FirstPersonInput::describe(Fields& f) {
    Component::describe(f);
    f.field("controller", controller)
        .field("gunHandle", gunHandle)
        .field("moveXAxis", moveXAxis)
        .field("moveZAxis", moveZAxis)
        .field("jumpKey", jumpKey)
        .field("lookKey", lookKey)
        .field("lookWhileLocked", lookWhileLocked)
        .field("mouseSensitivity", mouseSensitivity)
        .field("lookScale", lookScale)
        .field("invertY", invertY)
        .field("fireKey", fireKey)
        .field("zoomKey", zoomKey)
        .field("altZoomKey", altZoomKey)
        .field("reloadKey", reloadKey)
        .field("holdBreathKey", holdBreathKey)
        .field("breathHeldNoise", breathHeldNoise)
        .field("offsetLeftKey", offsetLeftKey)
        .field("offsetRightKey", offsetRightKey)
        .field("offsetUpKey", offsetUpKey)
        .field("offsetDownKey", offsetDownKey)
        .field("offsetStep", offsetStep)
        .field("grenadeKey", grenadeKey)
        .field("grenadeThrower", grenadeThrower)
        .field("grenadeOperation", grenadeOperation)
        .field("nextWeaponKey", nextWeaponKey)
        .field("nextWeaponOperation", nextWeaponOperation)
        .field("weaponNumberKeys", weaponNumberKeys);
}

void FirstPersonInput::onWake() {
    if (!controller) controller = getComponent<FirstPersonController>();
}

void FirstPersonInput::onFrame() {
    auto* input = engine().findSystem<Input>();
    if (!input) return;
    // Game time standing still (a pause, a clear or game-over screen) or a
    // body the level has switched off (a briefing, a dialog) takes the
    // weapon away from the keys and the mouse too, as from the touch pads.
    if (time().timeScale() <= 0.f) return;
    // Only a controller that exists and is off stops the frame. With none at all, steer does
    // nothing but commands still reach the gun handle.
    if (FirstPersonController* fps = controller.get(); fps && !fps->isActiveAndEnabled()) return;
    steer(*input);
    command(*input);
    adjustOffset(*input);
    switchWeapons(*input);
}

bool FirstPersonInput::mouseLooks(const Input& input) const {
    if (lookWhileLocked) {
        auto* services = engine().findSystem<Services>();
        // Without a Services system the lock state is unknown, and the look key decides alone.
        if (services && services->app().cursorLocked()) return true;
    }
    return lookKey.empty() || input.getKey(lookKey);
}

void FirstPersonInput::steer(const Input& input) {
    FirstPersonController* fps = controller.get();
    if (!fps) return;
    fps->move({input.getAxis(moveXAxis), 0.f, input.getAxis(moveZAxis)});
    if (!jumpKey.empty() && input.getKey(jumpKey)) fps->jump(true);
    if (mouseLooks(input)) {
        // Motion is a distance in pixels, not a speed, so it is not multiplied by frame time. 100
        // pixels at 0.007 and scale 1 give 0.7 look input.
        Vec2 motion = input.mouseMotion() * (mouseSensitivity * lookScale);
        if (invertY) motion.y = -motion.y;
        fps->look(motion);
    }
}

void FirstPersonInput::command(const Input& input) {
    if (input.getKey(fireKey)) send("Shoot");
    // Both keys share one test, so pressing them in the same frame sends one Zoom rather than two
    // that would undo each other.
    if (input.getKeyDown(zoomKey) || (!altZoomKey.empty() && input.getKeyDown(altZoomKey))) send("Zoom");
    if (input.getKeyDown(reloadKey)) send("Reload");
    float wheel = input.mouseScrollDelta().y;
    // Only the wheel's sign counts: a fast spin of several notches in one frame is still one step.
    if (wheel != 0.f) send("ZoomAdjust", OpArg::of(wheel > 0.f ? 1 : -1));
    if (input.getKeyDown(holdBreathKey)) send("HoldBreath", OpArg::of(breathHeldNoise));
    // Release is sent after press, so a tap that begins and ends within one frame leaves the noise
    // at normal.
    if (input.getKeyUp(holdBreathKey)) send("HoldBreath", OpArg::of(1));
}

void FirstPersonInput::adjustOffset(const Input& input) {
    // Keys pressed in one frame merge into a single step: left and up give (-1, 1) at offsetStep
    // 1, while left and right cancel out and send nothing.
    Vec2 step{};
    if (input.getKeyDown(offsetLeftKey)) step.x -= offsetStep;
    if (input.getKeyDown(offsetRightKey)) step.x += offsetStep;
    if (input.getKeyDown(offsetUpKey)) step.y += offsetStep;
    if (input.getKeyDown(offsetDownKey)) step.y -= offsetStep;
    if (step != Vec2{}) send("OffsetAdjust", OpArg::of(step));
}

void FirstPersonInput::switchWeapons(const Input& input) {
    if (!grenadeKey.empty() && input.getKeyDown(grenadeKey) && grenadeThrower) {
        SceneObject* thrower = grenadeThrower.get();
        // Unlike send, this passes over inactive components, so a switched-off thrower does not
        // take the key. Stopping at the first match keeps one press to one throw.
        for (const auto& c : thrower->components())
            if (!c->isDestroyed() && c->isActiveAndEnabled() && c->type().operations.find(grenadeOperation)) {
                c->callOperation(grenadeOperation);
                break;
            }
    }
    if (!nextWeaponKey.empty() && input.getKeyDown(nextWeaponKey)) send(nextWeaponOperation.c_str());
    if (!weaponNumberKeys) return;
    // Key "3" sends gun 2. If several number keys go down together, each is sent in rising order,
    // so the highest comes last.
    for (int gun = 0; gun < 4; ++gun)
        if (input.getKeyDown(std::to_string(gun + 1))) send("SelectGun", OpArg::of(gun));
}

// An authored handle that has gone reads as none, not as this object.
SceneObject* FirstPersonInput::handleObject() const {
    // The raw pointer tells a handle that was never set from one that has gone; for the latter
    // get() gives null and send drops the command.
    return gunHandle.rawUnchecked() ? gunHandle.get() : &object();
}

// A command that no component has is dropped silently. Leaving right after the call keeps a second
// component from answering it, and the loop from going on over a list the operation may have
// changed.
void FirstPersonInput::send(const char* op, const OpArg& arg) {
    SceneObject* handle = handleObject();
    if (!handle) return;
    for (const auto& c : handle->components())
        if (!c->isDestroyed() && c->type().operations.find(op)) {
            c->callOperation(op, arg);
            return;
        }
}

}  // namespace platform
