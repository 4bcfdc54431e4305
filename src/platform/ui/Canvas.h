// Canvas: the root of a retained UI. It covers the whole screen; its
// children lay themselves out in it with RectTransforms. With a reference
// resolution, canvas units scale with the screen (matching width, height, a
// mix, or whichever keeps all of it on screen, like a phone UI authored for
// one screen size); without one, a canvas unit is a pixel. Canvases draw in
// order of sortingOrder (higher on top).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vec2 referenceResolution{0, 0};  // zero: no scaling
    // 0 matches the reference width, 1 the height, values between mix them.
    float matchWidthOrHeight = 0;
    // Instead of the match: the whole reference resolution stays on the
    // screen (the smaller of the width's and the height's scale), so a
    // layout authored edge to edge for a wide phone is not cut at the sides
    // of a 4:3 tablet; the screen's spare length is spare canvas.
    bool expand = false;

    void describe(Fields& f) override {
        f.field("sortingOrder", sortingOrder)
            .field("referenceResolution", referenceResolution)
            .field("matchWidthOrHeight", matchWidthOrHeight)
            .field("expand", expand);
    }
    void onEnable() override;
    void onDisable() override;

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The canvas in its own units, origin bottom-left.
    Rect unitRect() const;
};

}  // namespace platform
