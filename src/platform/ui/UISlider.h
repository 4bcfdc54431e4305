// UISlider: a value between minValue and maxValue (whole numbers only when
// wholeNumbers is set), dragged left to right by a finger that came down on
// it. It places its fill (anchors 0..value) and handle (anchored at the
// value) RectTransforms when they are set.
//
// onValueChanged bindings run each time the value changes (a drag or a
// setValue), so a menu need not poll the slider. A binding without an
// authored argument receives the new value as a float; one with an
// argument gets that argument.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UiCall.h"

namespace platform {

class UISlider : public UISelectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;

    void describe(Fields& f) override {
        UISelectable::describe(f);
        f.field("minValue", minValue_)
            .field("maxValue", maxValue_)
            .field("wholeNumbers", wholeNumbers_)
            .field("value", value_)
            .field("fillRect", fillRect)
            .field("handleRect", handleRect)
            .field("onValueChanged", onValueChanged);
    }
    void onWake() override;

    float value() const { return value_; }
    // Clamped to the range, rounded when wholeNumbers is set; runs the
    // onValueChanged bindings when the value changes.
    void setValue(float value);
    // The same without running the bindings (a menu showing a stored value).
    void setValueWithoutNotify(float value) { value_ = clampToRange(value); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // A new range clamps the value into it.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Moves fill and handle to the value (the UiSystem calls it each frame).
    void placeParts();

protected:
    void onPointerDown(Vec2 position) override;
    void onPointerDrag(Vec2 position) override;

private:
    float clampToRange(float v) const;
    void dragTo(Vec2 position);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace platform
