// UIButton: calls its onClick bindings when a finger that came down on it
// is lifted over it; onPointerDown / onPointerUp bindings run when a finger
// comes down on it and when that finger is lifted (anywhere) or cancelled.
// Nothing runs while it is not interactable or its object is inactive.
#pragma once

#include <vector>

#include "platform/ui/UISelectable.h"
#include "platform/ui/UiCall.h"

namespace platform {

class UIButton : public UISelectable {
public:
    std::vector<UiCall> onClick;
    std::vector<UiCall> onPointerDownCalls;
    std::vector<UiCall> onPointerUpCalls;

    void describe(Fields& f) override {
        UISelectable::describe(f);
        f.field("onClick", onClick).field("onPointerDown", onPointerDownCalls).field("onPointerUp", onPointerUpCalls);
    }

    // Runs the onClick bindings as a tap would (when interactable).
    void click();

protected:
    void onPointerDown(Vec2 position) override;
    void onPointerUp(Vec2 position, bool overControl) override;
};

}  // namespace platform
