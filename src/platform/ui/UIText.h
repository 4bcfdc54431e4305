// UIText: a text in its rect, with size, colour, boldness and one of nine
// alignments; long lines wrap at words when wordWrap is set.
#pragma once

#include <string>

#include "platform/gui/GuiStyle.h"
#include "platform/ui/UIGraphic.h"

namespace platform {

class UIText : public UIGraphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;

    UIText() { raycastTarget = false; color = Color::black(); }
    void describe(Fields& f) override {
        UIGraphic::describe(f);
        f.field("text", text)
            .field("fontSize", fontSize)
            .field("bold", bold)
            .field("alignment", alignment)
            .field("wordWrap", wordWrap);
    }
    void draw(const Rect& guiRect, Color tint, FontLibrary& fonts, float scale,
              std::vector<UiDrawCommand>& out) const override;
};

}  // namespace platform
