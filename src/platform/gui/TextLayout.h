// Lays text out in a rect: line breaks, optional word wrap, the nine
// alignments. Shared by the immediate-mode GUI, the retained UI and the
// renderer, so what tests measure is what the window draws. GUI space:
// pixels, origin top-left, y down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiStyle.h"

namespace platform {

struct TextFormat {
    int pixelSize = 16;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

struct TextLine {
    std::u32string text;
    float x = 0;         // left end of the line
    float baseline = 0;  // y of the baseline
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    // The box the lines take (their widest extent and the height of all
    // lines), placed by the alignment; it may overflow the rect.
    Rect bounds;
    int pixelSize = 16;
    bool bold = false;
};

TextLayout layoutText(FontLibrary& fonts, std::string_view utf8, const TextFormat& format, const Rect& area);

// One glyph bitmap to copy from an atlas page to the screen.
struct GlyphQuad {
    int page = 0;
    Rect source;  // pixels in the page
    Rect target;  // GUI space
};
std::vector<GlyphQuad> glyphQuads(FontLibrary& fonts, const TextLayout& layout);

}  // namespace platform
