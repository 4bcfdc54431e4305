// Base of UI elements that draw: a colour, and whether a touch on them is
// caught (it then goes to the nearest button or slider on the element or its
// parents, and nothing under it sees it).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class FontLibrary;

class UIGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void describe(Fields& f) override { f.field("color", color).field("raycastTarget", raycastTarget); }

    // Appends what this element draws over `guiRect` (GUI space), with its
    // colour multiplied by `tint` (a button's state colour).
    virtual void draw(const Rect& guiRect, Color tint, FontLibrary& fonts, float scale,
                      std::vector<UiDrawCommand>& out) const = 0;
};

}  // namespace platform
