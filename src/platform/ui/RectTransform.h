// RectTransform: where a UI element sits inside its parent's rect (the
// nearest ancestor RectTransform, or the canvas). Anchors are fractions of
// the parent rect (0,0 bottom-left, 1,1 top-right); the element's size is the
// anchors' span plus sizeDelta, and its pivot sits at anchoredPosition from
// the anchor point. Offsets are in canvas units. Layout is computed from the
// current screen whenever asked, so a screen resize re-lays out everything.
//
// A UI object without a RectTransform fills its parent's rect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    void describe(Fields& f) override {
        f.field("anchorMin", anchorMin)
            .field("anchorMax", anchorMax)
            .field("anchoredPosition", anchoredPosition)
            .field("sizeDelta", sizeDelta)
            .field("pivot", pivot);
    }

    // Stretches over the whole parent rect (anchors 0..1, no offsets).
    void stretch();

    // This rect in canvas units, relative to the canvas origin.
    Rect canvasRect() const;
    // This rect on screen: pixels, origin bottom-left.
    Rect screenRect() const;

    // The rect of any object under a canvas (RectTransform or not), in
    // canvas units; the whole canvas for the canvas object itself.
    static Rect canvasRectOf(const SceneObject& object);
    static Rect screenRectOf(const SceneObject& object);
    // The canvas an object belongs to (nearest in its parents), or null.
    static Canvas* canvasOf(const SceneObject& object);

    // Lays a child rect out in `parent` (both in the same units).
    Rect layoutIn(const Rect& parent) const;
};

}  // namespace platform
