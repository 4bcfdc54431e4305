// UIImage: a sprite (or a plain colour without one) over its rect; with a
// fill method it shows only fillAmount (0..1) of itself, cut horizontally,
// vertically or as a clock sector. A sliced image (sliceBorder > 0) keeps
// the sprite's edges at their own size, a texture pixel to a canvas unit,
// and stretches only its middle: a panel's rim and rounded corners look the
// same on a long thin plate as on a square dialog.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/UIGraphic.h"

namespace platform {

const char* imageFillMethodName(ImageFillMethod method);

// Authored as a name ("None", "Horizontal", "Vertical", "Radial360") or a number.
template <>
struct FieldCodec<ImageFillMethod> {
    static const char* typeName() { return "fill method"; }
    static FieldValue save(ImageFillMethod m) { return std::string(imageFillMethodName(m)); }
    static bool load(const FieldValue& v, ImageFillMethod& out, FieldContext& c, std::string& e);
};

class UIImage : public UIGraphic {
public:
    std::shared_ptr<Texture> sprite;
    ImageFillMethod fillMethod = ImageFillMethod::None;
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the
    // bottom, 1 from the top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // How many texture pixels of each side of the sprite are its rim. A rect
    // too small for two rims draws them smaller, in proportion. A filled
    // image (fillMethod not None) is not sliced.
    float sliceBorder = 0;

    void describe(Fields& f) override {
        UIGraphic::describe(f);
        f.field("sprite", sprite)
            .field("fillMethod", fillMethod)
            .field("fillAmount", fillAmount_)
            .field("fillOrigin", fillOrigin)
            .field("fillClockwise", fillClockwise)
            .field("sliceBorder", sliceBorder);
    }
    void onWake() override { setFillAmount(fillAmount_); }

    float fillAmount() const { return fillAmount_; }
    // Limited to 0..1.
    void setFillAmount(float amount);

    void draw(const Rect& guiRect, Color tint, FontLibrary& fonts, float scale,
              std::vector<UiDrawCommand>& out) const override;

private:
    bool sliced() const;
    void drawSliced(const UiDrawCommand& whole, float scale, std::vector<UiDrawCommand>& out) const;

    float fillAmount_ = 1;
};

}  // namespace platform
