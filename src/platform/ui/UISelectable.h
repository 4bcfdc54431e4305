// Base of UI controls that take touches (buttons, sliders). The UiSystem
// hands a control the fingers that come down on it: the control keeps a
// finger from down to up, wherever it moves. A control that is not
// interactable still catches touches on it but does nothing with them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class UISelectable : public Component {
public:
    bool interactable = true;
    // Colours the graphics of the control's own object by state.
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void describe(Fields& f) override {
        f.field("interactable", interactable)
            .field("normalColor", normalColor)
            .field("pressedColor", pressedColor)
            .field("disabledColor", disabledColor);
    }
    void onDisable() override { pressCount_ = 0; }

    bool isPressed() const { return pressCount_ > 0; }
    Color stateColor() const;

    // Called by the UiSystem; positions in screen space (origin bottom-left).
    void pointerDown(Vec2 position);
    void pointerDrag(Vec2 position);
    // `overControl`: the finger was lifted over this control (false when it
    // was lifted elsewhere or the touch was cancelled).
    void pointerUp(Vec2 position, bool overControl);

protected:
    virtual void onPointerDown(Vec2 /*position*/) {}
    virtual void onPointerDrag(Vec2 /*position*/) {}
    virtual void onPointerUp(Vec2 /*position*/, bool /*overControl*/) {}

private:
    int pressCount_ = 0;  // fingers holding the control
};

}  // namespace platform
