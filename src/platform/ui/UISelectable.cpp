/*
 * Counts the fingers held on a control, which decides its pressed colour, and hands each pointer
 * event to the subclass hooks after the count is updated.
 */
#include "platform/ui/UISelectable.h"

#include <algorithm>

namespace platform {

Color UISelectable::stateColor() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void UISelectable::pointerDown(Vec2 position) {
    ++pressCount_;
    onPointerDown(position);
}

void UISelectable::pointerDrag(Vec2 position) { onPointerDrag(position); }

void UISelectable::pointerUp(Vec2 position, bool overControl) {
    // onDisable zeroes the count while a finger may still be down, so its later release must not
    // go below 0.
    pressCount_ = std::max(0, pressCount_ - 1);
    onPointerUp(position, overControl);
}

}  // namespace platform
