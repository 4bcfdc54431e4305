/*
 * Converts fill methods to and from scene data, and turns an image into a single draw command.
 * draw does the cutting for straight fills itself, while a radial fill passes on whole with its
 * amount, origin and direction.
 */
#include "platform/ui/UIImage.h"

#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Indexed by the enum's value, so the order must match ImageFillMethod.
constexpr std::array<const char*, 4> kFillNames = {"None", "Horizontal", "Vertical", "Radial360"};
}

const char* imageFillMethodName(ImageFillMethod m) {
    auto i = static_cast<size_t>(m);
    return i < kFillNames.size() ? kFillNames[i] : "?";
}

bool FieldCodec<ImageFillMethod>::load(const FieldValue& v, ImageFillMethod& out, FieldContext&, std::string& e) {
    if (auto* s = v.as<std::string>()) {
        for (size_t i = 0; i < kFillNames.size(); ++i)
            if (*s == kFillNames[i]) {
                out = static_cast<ImageFillMethod>(i);
                return true;
            }
        e = "unknown fill method \"" + *s + "\" (None, Horizontal, Vertical or Radial360)";
        return false;
    }
    // The range test comes before the cast to int, which is undefined for a double that does not
    // fit. 2 loads as Vertical; 2.5 and -1 are refused and leave out unchanged.
    if (auto* d = v.as<double>(); d && *d >= 0 && *d < static_cast<double>(kFillNames.size()) &&
                                  *d == static_cast<double>(static_cast<int>(*d))) {
        out = static_cast<ImageFillMethod>(static_cast<int>(*d));
        return true;
    }
    e = "expected a fill method name, found " + FieldValue::kindName(v);
    return false;
}

void UIImage::setFillAmount(float amount) {
    // NaN is handled apart because comparisons with it are false, so a clamp could let it through.
    fillAmount_ = std::isnan(amount) ? 0.f : mathf::clamp01(amount);
}

// Cuts the rect and the texture coordinates to the filled part (GUI space,
// y down; texture rows from the top).
void UIImage::draw(const Rect& guiRect, Color tint, FontLibrary&, float, std::vector<UiDrawCommand>& out) const {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.rect = guiRect;
    cmd.color = color * tint;
    cmd.objectName = object().name();
    cmd.source = this;
    cmd.texture = sprite;
    cmd.fillMethod = fillMethod;
    // Without a fill method the stored amount is ignored and the image stays whole.
    cmd.fillAmount = fillMethod == ImageFillMethod::None ? 1.f : fillAmount_;
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    const float a = cmd.fillAmount;
    switch (fillMethod) {
        case ImageFillMethod::None:
        case ImageFillMethod::Radial360:
            break;
        case ImageFillMethod::Horizontal:
            cmd.rect.width = guiRect.width * a;
            cmd.uv.width = a;
            // At x 10, width 200 and amount 0.25 the piece is 50 wide and starts at 160, with uv.x
            // 0.75, so the picture is cut and not squeezed.
            if (fillOrigin == 1) {  // from the right
                cmd.rect.x = guiRect.x + guiRect.width * (1 - a);
                cmd.uv.x = 1 - a;
            }
            break;
        case ImageFillMethod::Vertical:
            cmd.rect.height = guiRect.height * a;
            cmd.uv.height = a;
            // With y down, filling from the bottom moves the top edge: height 100 at amount 0.25
            // starts 75 lower. Any origin but 1 counts as the bottom.
            if (fillOrigin != 1) {  // from the bottom
                cmd.rect.y = guiRect.y + guiRect.height * (1 - a);
                cmd.uv.y = 1 - a;
            }
            break;
    }
    out.push_back(std::move(cmd));
}

}  // namespace platform
