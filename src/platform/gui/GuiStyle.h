// Looks of immediate-mode GUI controls: styles and skins. Both are authored in
// scene and asset files through describe(Fields&); components change them at
// run time (a HUD sets font sizes from the screen width each pass).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
const char* textAnchorName(TextAnchor anchor);
// 0 left/upper, 0.5 centre/middle, 1 right/lower.
float anchorX(TextAnchor anchor);
float anchorY(TextAnchor anchor);

// Authored as a name ("MiddleLeft") or as its number 0..8.
template <>
struct FieldCodec<TextAnchor> {
    static const char* typeName() { return "text anchor"; }
    static FieldValue save(TextAnchor a) { return std::string(textAnchorName(a)); }
    static bool load(const FieldValue& v, TextAnchor& out, FieldContext& c, std::string& e);
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void describe(Fields& f) { f.field("left", left).field("right", right).field("top", top).field("bottom", bottom); }
    Rect shrink(const Rect& r) const { return {r.x + left, r.y + top, r.width - left - right, r.height - top - bottom}; }
    bool operator==(const RectOffset&) const = default;
};

struct GUIStyle {
    std::string name;
    int fontSize = 0;  // pixels; 0 takes the GUI's default size
    Color textColor = Color::black();
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // Non-zero: the control is drawn this wide / high whatever its rect
    // says (it keeps the rect's top-left corner).
    float fixedWidth = 0;
    float fixedHeight = 0;
    std::shared_ptr<Texture> background;        // drawn stretched behind the content
    std::shared_ptr<Texture> activeBackground;  // while a button or thumb is held
    RectOffset padding;                         // between the rect and its content

    void describe(Fields& f) {
        f.field("name", name)
            .field("fontSize", fontSize)
            .field("textColor", textColor)
            .field("bold", bold)
            .field("alignment", alignment)
            .field("wordWrap", wordWrap)
            .field("fixedWidth", fixedWidth)
            .field("fixedHeight", fixedHeight)
            .field("background", background)
            .field("activeBackground", activeBackground)
            .field("padding", padding);
    }
    // Copies with one look changed, for drawing one control without editing
    // the shared skin (which would change every control drawn after it):
    //   GUI::Label(r, text, GUI::skin().label.withFontSize(24).withTextColor(Color::black()));
    GUIStyle withFontSize(int size) const { return with([&](GUIStyle& s) { s.fontSize = size; }); }
    GUIStyle withTextColor(Color color) const { return with([&](GUIStyle& s) { s.textColor = color; }); }
    GUIStyle withBold(bool on) const { return with([&](GUIStyle& s) { s.bold = on; }); }
    GUIStyle withAlignment(TextAnchor anchor) const { return with([&](GUIStyle& s) { s.alignment = anchor; }); }
    GUIStyle withWordWrap(bool on) const { return with([&](GUIStyle& s) { s.wordWrap = on; }); }
    GUIStyle withFixedSize(float width, float height) const {
        return with([&](GUIStyle& s) {
            s.fixedWidth = width;
            s.fixedHeight = height;
        });
    }
    template <class Change>
    GUIStyle with(Change&& change) const {
        GUIStyle copy = *this;
        change(copy);
        return copy;
    }

    // The rect a control of this style covers when asked for `r`.
    Rect applyFixedSize(const Rect& r) const {
        return {r.x, r.y, fixedWidth > 0 ? fixedWidth : r.width, fixedHeight > 0 ? fixedHeight : r.height};
    }
};

// The styles the GUI draws with. Components hold skins as authored assets
// and make one current with GUI::setSkin.
class GUISkin : public Asset {
public:
    GUIStyle box;
    GUIStyle label;
    GUIStyle button;
    GUIStyle horizontalSlider;
    GUIStyle horizontalSliderThumb;
    std::vector<GUIStyle> customStyles;

    // The look of a skin nobody authored: white labels, centred button
    // text, 10 pixel high sliders.
    GUISkin();

    void describe(Fields& f) {
        f.field("name", name)
            .field("box", box)
            .field("label", label)
            .field("button", button)
            .field("horizontalSlider", horizontalSlider)
            .field("horizontalSliderThumb", horizontalSliderThumb)
            .field("customStyles", customStyles);
    }

    // Custom style `index`. A skin with too few styles is an authoring
    // error: throws std::out_of_range naming the skin, the index and the
    // count (the engine logs it against the drawing component).
    GUIStyle& customStyle(int index);
    const GUIStyle& customStyle(int index) const;
};

}  // namespace platform
