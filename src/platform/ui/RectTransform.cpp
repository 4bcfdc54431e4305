/*
 * Turns anchors, offsets and pivots into rects by walking the parent chain. canvasRectOf recurses
 * up to the root canvas, whose unit rect seeds the result, and layoutIn is applied for each
 * RectTransform on the way back down. screenRectOf scales that result by the root canvas's factor.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// The anchors span a part of the parent; the pivot sits at anchoredPosition
// from the point between the anchors that the pivot names.
Rect RectTransform::layoutIn(const Rect& parent) const {
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 span = anchorMax - anchorMin;
    // With a parent 200 wide at x 0, both anchors and the pivot at 0.5, sizeDelta 100 and
    // anchoredPosition 10, the width is 100, the reference 100, the pivot lands at 110 and x is
    // 60.
    const Vec2 size{parentSize.x * span.x + sizeDelta.x, parentSize.y * span.y + sizeDelta.y};
    const Vec2 reference{parent.x + parentSize.x * (anchorMin.x + span.x * pivot.x),
                         parent.y + parentSize.y * (anchorMin.y + span.y * pivot.y)};
    const Vec2 pivotAt = reference + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Canvas* RectTransform::canvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas: with nested canvases the outermost one wins.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->object().getComponent<Canvas>()) root = c;
    return root;
}

Rect RectTransform::canvasRectOf(const SceneObject& object) {
    const Transform* parent = object.transform().parent();
    // Only a canvas with no other canvas above it ends the recursion; a nested one is laid out
    // like a plain element.
    if (auto* canvas = object.getComponent<Canvas>(); canvas && (!parent || !canvasOf(parent->object())))
        return canvas->unitRect();
    if (!parent) return {};  // not under a canvas
    const Rect parentRect = canvasRectOf(parent->object());
    if (auto* rt = object.getComponent<RectTransform>()) return rt->layoutIn(parentRect);
    return parentRect;
}

Rect RectTransform::screenRectOf(const SceneObject& object) {
    const Canvas* canvas = canvasOf(object);
    const float f = canvas ? canvas->scaleFactor() : 1.f;
    const Rect r = canvasRectOf(object);
    return {r.x * f, r.y * f, r.width * f, r.height * f};
}

Rect RectTransform::canvasRect() const { return canvasRectOf(object()); }
Rect RectTransform::screenRect() const { return screenRectOf(object()); }

}  // namespace platform
