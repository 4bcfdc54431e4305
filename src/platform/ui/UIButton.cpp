#include "platform/ui/UIButton.h"

#include "platform/core/SceneObject.h"

namespace platform {

void UIButton::click() {
    if (interactable && isActiveAndEnabled()) invokeAll(onClick, object().name());
}

void UIButton::onPointerDown(Vec2) {
    if (interactable) invokeAll(onPointerDownCalls, object().name());
}

// The finger's release comes first, then the click, which the release may
// have prevented (by hiding the button).
void UIButton::onPointerUp(Vec2, bool overControl) {
    if (!interactable) return;
    invokeAll(onPointerUpCalls, object().name());
    if (overControl) click();
}

}  // namespace platform
