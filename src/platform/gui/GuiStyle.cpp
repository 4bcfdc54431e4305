/*
 * Maps text anchors to names, layout fractions and authored values, and gives a skin its built-in
 * look. The name table and the two fraction functions rely on the enum's row-by-row order, three
 * anchors to a row, so a change to that order has to reach them all. Loading accepts a name from
 * the table or the number that indexes it.
 */
#include "platform/gui/GuiStyle.h"

#include <array>
#include <stdexcept>

namespace platform {

namespace {
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
}

const char* textAnchorName(TextAnchor a) {
    auto i = static_cast<size_t>(a);
    return i < kAnchorNames.size() ? kAnchorNames[i] : "?";
}

// The remainder picks the column and the quotient the row: LowerCenter is 7, so 7 % 3 = 1 gives x
// 0.5 and 7 / 3 = 2 gives y 1.
float anchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float anchorY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

bool FieldCodec<TextAnchor>::load(const FieldValue& v, TextAnchor& out, FieldContext&, std::string& e) {
    if (auto* s = v.as<std::string>()) {
        for (size_t i = 0; i < kAnchorNames.size(); ++i)
            if (*s == kAnchorNames[i]) {
                out = static_cast<TextAnchor>(i);
                return true;
            }
        e = "unknown text anchor \"" + *s + "\" (UpperLeft ... LowerRight)";
        return false;
    }
    if (auto* d = v.as<double>()) {
        // The range test must come first, since casting a double that int cannot hold is
        // undefined. The round trip then rejects fractions such as 4.5, and `out` stays untouched.
        if (*d >= 0 && *d <= 8 && *d == static_cast<double>(static_cast<int>(*d))) {
            out = static_cast<TextAnchor>(static_cast<int>(*d));
            return true;
        }
        e = "text anchor number must be 0 to 8";
        return false;
    }
    e = "expected a text anchor name, found " + FieldValue::kindName(v);
    return false;
}

GUISkin::GUISkin() {
    name = "default";
    label.name = "label";
    label.textColor = Color::white();
    label.wordWrap = true;
    box.name = "box";
    box.textColor = Color::white();
    box.alignment = TextAnchor::UpperCenter;
    box.padding = {4, 4, 4, 4};
    button.name = "button";
    button.textColor = Color::white();
    button.alignment = TextAnchor::MiddleCenter;
    button.padding = {6, 6, 3, 3};
    horizontalSlider.name = "horizontalslider";
    // Replaces the rect's height when drawn: a slider asked for at 30 high covers only the top 10.
    horizontalSlider.fixedHeight = 10;
    horizontalSliderThumb.name = "horizontalsliderthumb";
    horizontalSliderThumb.fixedWidth = 10;
    horizontalSliderThumb.fixedHeight = 10;
}

GUIStyle& GUISkin::customStyle(int index) {
    if (index < 0 || index >= static_cast<int>(customStyles.size()))
        throw std::out_of_range("GUI skin \"" + name + "\" has no custom style " + std::to_string(index) +
                                " (it holds " + std::to_string(customStyles.size()) + ")");
    // The reference points into the vector, so growing or shrinking customStyles can invalidate
    // it.
    return customStyles[static_cast<size_t>(index)];
}

const GUIStyle& GUISkin::customStyle(int index) const { return const_cast<GUISkin*>(this)->customStyle(index); }

}  // namespace platform
