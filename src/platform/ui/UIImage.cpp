/*
 * Turns an image element into draw commands and converts its fill method to and from authored
 * values. Drawing first fills one command with the whole rect, colour and fill settings, then
 * takes one of two paths: a sliced image is split into as many as nine pieces, and any other image
 * is appended as a single command. Horizontal and vertical fills are cut here, in rect and texture
 * coordinates alike, while a radial fill passes on its full rect with the amount, origin and
 * direction.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {
// Indexed by the enum's numeric value, so the order must match ImageFillMethod; loading and saving
// both rely on it.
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
    // The range is tested before the cast, as converting an out-of-range double to int is
    // undefined. 2 loads as Vertical; 1.5, 4 and NaN fall through to the error.
    if (auto* d = v.as<double>(); d && *d >= 0 && *d < static_cast<double>(kFillNames.size()) &&
                                  *d == static_cast<double>(static_cast<int>(*d))) {
        out = static_cast<ImageFillMethod>(static_cast<int>(*d));
        return true;
    }
    e = "expected a fill method name, found " + FieldValue::kindName(v);
    return false;
}

void UIImage::setFillAmount(float amount) {
    // Loading writes the field directly, so onWake passes it through here to bring it into range.
    fillAmount_ = std::isnan(amount) ? 0.f : mathf::clamp01(amount);
}

// Cuts the rect and the texture coordinates to the filled part (GUI space,
// y down; texture rows from the top).
void UIImage::draw(const Rect& guiRect, Color tint, FontLibrary&, float scale, std::vector<UiDrawCommand>& out) const {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.rect = guiRect;
    cmd.color = color * tint;
    cmd.objectName = object().name();
    cmd.source = this;
    cmd.texture = sprite;
    cmd.fillMethod = fillMethod;
    // Without a fill method the stored amount is ignored but kept.
    cmd.fillAmount = fillMethod == ImageFillMethod::None ? 1.f : fillAmount_;
    cmd.fillOrigin = fillOrigin;
    cmd.fillClockwise = fillClockwise;
    if (sliced()) {
        drawSliced(cmd, scale, out);
        return;
    }
    const float a = cmd.fillAmount;
    switch (fillMethod) {
        case ImageFillMethod::None:
        case ImageFillMethod::Radial360:
            break;
        case ImageFillMethod::Horizontal:
            cmd.rect.width = guiRect.width * a;
            cmd.uv.width = a;
            // With x 10, width 200 and amount 0.25, the strip starts at 160, is 50 wide and
            // samples u from 0.75 to 1.
            if (fillOrigin == 1) {  // from the right
                cmd.rect.x = guiRect.x + guiRect.width * (1 - a);
                cmd.uv.x = 1 - a;
            }
            break;
        case ImageFillMethod::Vertical:
            cmd.rect.height = guiRect.height * a;
            cmd.uv.height = a;
            // With y down, keeping the bottom means moving the top edge: height 80 at 0.25 starts
            // 60 lower. Any origin but 1 counts as bottom.
            if (fillOrigin != 1) {  // from the bottom
                cmd.rect.y = guiRect.y + guiRect.height * (1 - a);
                cmd.uv.y = 1 - a;
            }
            break;
    }
    out.push_back(std::move(cmd));
}

bool UIImage::sliced() const {
    // The size tests also keep drawSliced from dividing by zero.
    return sliceBorder > 0 && sprite && sprite->width() > 0 && sprite->height() > 0 &&
           fillMethod == ImageFillMethod::None;
}

// Nine pieces: corners at their own size, edges stretched along their length,
// the middle both ways. A rim wider than half the rect (or than half the
// texture) shrinks so the two rims just meet.
void UIImage::drawSliced(const UiDrawCommand& whole, float scale, std::vector<UiDrawCommand>& out) const {
    const Rect& r = whole.rect;
    const float texW = static_cast<float>(sprite->width());
    const float texH = static_cast<float>(sprite->height());
    const float borderX = std::min(sliceBorder, texW / 2);
    const float borderY = std::min(sliceBorder, texH / 2);
    // Both axes share one factor, so corners keep their proportions. Border 10 at scale 2 needs 40
    // pixels; a width of 30 gives 0.75 and rims of 15.
    float shrink = 1;
    if (borderX * scale * 2 > r.width) shrink = std::min(shrink, r.width / (borderX * scale * 2));
    if (borderY * scale * 2 > r.height) shrink = std::min(shrink, r.height / (borderY * scale * 2));
    const float rimX = std::max(0.f, borderX * scale * shrink);
    const float rimY = std::max(0.f, borderY * scale * shrink);
    // Column and row edges, in GUI space and in texture coordinates.
    const std::array<float, 4> xs = {r.x, r.x + rimX, r.x + r.width - rimX, r.x + r.width};
    const std::array<float, 4> ys = {r.y, r.y + rimY, r.y + r.height - rimY, r.y + r.height};
    // These use the unshrunk border, so a smaller rim still shows the whole corner. Border 16 of
    // 64 texels gives 0, 0.25, 0.75, 1.
    const std::array<float, 4> us = {0, borderX / texW, 1 - borderX / texW, 1};
    const std::array<float, 4> vs = {0, borderY / texH, 1 - borderY / texH, 1};
    for (size_t row = 0; row < 3; ++row)
        for (size_t col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            // Where two rims meet, the middle has no size and is left out.
            if (w <= 0 || h <= 0) continue;
            UiDrawCommand piece = whole;
            piece.rect = {xs[col], ys[row], w, h};
            piece.uv = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            out.push_back(std::move(piece));
        }
}

}  // namespace platform
