#include "platform/kit/FirstPersonInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"

namespace platform {

void FirstPersonInput::describe(Fields& f) {
    Component::describe(f);
    f.field("controller", controller)
        .field("gunHandle", gunHandle)
        .field("moveXAxis", moveXAxis)
        .field("moveZAxis", moveZAxis)
        .field("jumpKey", jumpKey)
        .field("lookKey", lookKey)
        .field("mouseSensitivity", mouseSensitivity)
        .field("fireKey", fireKey)
        .field("zoomKey", zoomKey)
        .field("reloadKey", reloadKey)
        .field("holdBreathKey", holdBreathKey)
        .field("breathHeldNoise", breathHeldNoise)
        .field("offsetLeftKey", offsetLeftKey)
        .field("offsetRightKey", offsetRightKey)
        .field("offsetUpKey", offsetUpKey)
        .field("offsetDownKey", offsetDownKey)
        .field("offsetStep", offsetStep);
}

void FirstPersonInput::onWake() {
    if (!controller) controller = getComponent<FirstPersonController>();
}

void FirstPersonInput::onFrame() {
    auto* input = engine().findSystem<Input>();
    if (!input) return;
    steer(*input);
    command(*input);
    adjustOffset(*input);
}

void FirstPersonInput::steer(const Input& input) {
    FirstPersonController* fps = controller.get();
    if (!fps) return;
    fps->move({input.getAxis(moveXAxis), 0.f, input.getAxis(moveZAxis)});
    if (!jumpKey.empty() && input.getKey(jumpKey)) fps->jump(true);
    if (lookKey.empty() || input.getKey(lookKey)) fps->look(input.mouseMotion() * mouseSensitivity);
}

void FirstPersonInput::command(const Input& input) {
    if (input.getKey(fireKey)) send("Shoot");
    if (input.getKeyDown(zoomKey)) send("Zoom");
    if (input.getKeyDown(reloadKey)) send("Reload");
    float wheel = input.mouseScrollDelta().y;
    if (wheel != 0.f) send("ZoomAdjust", OpArg::of(wheel > 0.f ? 1 : -1));
    if (input.getKeyDown(holdBreathKey)) send("HoldBreath", OpArg::of(breathHeldNoise));
    if (input.getKeyUp(holdBreathKey)) send("HoldBreath", OpArg::of(1));
}

void FirstPersonInput::adjustOffset(const Input& input) {
    Vec2 step{};
    if (input.getKeyDown(offsetLeftKey)) step.x -= offsetStep;
    if (input.getKeyDown(offsetRightKey)) step.x += offsetStep;
    if (input.getKeyDown(offsetUpKey)) step.y += offsetStep;
    if (input.getKeyDown(offsetDownKey)) step.y -= offsetStep;
    if (step != Vec2{}) send("OffsetAdjust", OpArg::of(step));
}

// An authored handle that has gone reads as none, not as this object.
SceneObject* FirstPersonInput::handleObject() const {
    return gunHandle.rawUnchecked() ? gunHandle.get() : &object();
}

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
