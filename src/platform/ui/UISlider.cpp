/*
 * Keeps a slider's value inside its range and links it to the finger, the bindings and the fill
 * and handle. Changes go through setValue, which clamps and notifies, except on wake, which clamps
 * silently.
 */
#include "platform/ui/UISlider.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

// The authored value is no change.
void UISlider::onWake() { setValueWithoutNotify(value_); }

float UISlider::clampToRange(float v) const {
    // Sorting the ends lets a reversed range work.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    if (wholeNumbers_) v = std::round(v);
    // Whole numbers use the whole ends inside the range: in 0.5 to 3.5, a value of 3.6 rounds to 4
    // and is then limited to 3.
    return mathf::clamp(v, wholeNumbers_ ? std::ceil(lo) : lo, wholeNumbers_ ? std::floor(hi) : hi);
}

void UISlider::setValue(float value) {
    const float next = clampToRange(value);
    // Stopping here also ends the recursion when a binding sets the same value again.
    if (next == value_) return;
    value_ = next;
    if (onValueChanged.empty()) return;
    // The value is written into copies, so a binding without an argument stays that way and gets
    // the new value next time too.
    std::vector<UiCall> calls = onValueChanged;
    for (UiCall& c : calls)
        if (c.argKind == UiArgKind::None) {
            c.argKind = UiArgKind::Float;
            c.floatArg = value_;
        }
    invokeAll(calls, object().name());
}

void UISlider::setRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    // Going through setValue runs the bindings if the new range moves the value.
    setValue(value_);
}

void UISlider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

float UISlider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0;
    return mathf::clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void UISlider::setNormalizedValue(float t) { setValue(minValue_ + (maxValue_ - minValue_) * mathf::clamp01(t)); }

void UISlider::placeParts() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void UISlider::dragTo(Vec2 position) {
    if (!interactable) return;
    const Rect r = RectTransform::screenRectOf(object());
    if (r.width <= 0) return;
    // A finger at 150 on a slider at x 100 and 200 wide gives 0.25, which is 2.5 in a range of 0
    // to 10.
    setNormalizedValue((position.x - r.x) / r.width);
    placeParts();
}

void UISlider::onPointerDown(Vec2 position) { dragTo(position); }
void UISlider::onPointerDrag(Vec2 position) { dragTo(position); }

}  // namespace platform
