// UISlider: a value between minValue and maxValue (whole numbers only when
// wholeNumbers is set), dragged left to right by a finger that came down on
// it. It places its fill (anchors 0..value) and handle (anchored at the
// value) RectTransforms when they are set.
#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISelectable.h"

namespace platform {

class UISlider : public UISelectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void describe(Fields& f) override {
        UISelectable::describe(f);
        f.field("minValue", minValue_)
            .field("maxValue", maxValue_)
            .field("wholeNumbers", wholeNumbers_)
            .field("value", value_)
            .field("fillRect", fillRect)
            .field("handleRect", handleRect);
    }
    void onWake() override;

    float value() const { return value_; }
    // Clamped to the range, rounded when wholeNumbers is set.
    void setValue(float value);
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
