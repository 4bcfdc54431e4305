// What the retained UI draws in a frame, in drawing order (back to front):
// images and texts with their rects in GUI space (pixels, origin top-left),
// as the immediate-mode GUI's list. The window draws this list before the
// immediate-mode GUI's, which goes on top.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/gui/TextLayout.h"
#include "platform/render/Texture.h"

namespace platform {

class Component;

enum class ImageFillMethod { None, Horizontal, Vertical, Radial360 };

struct UiDrawCommand {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;  // GUI space
    Color color = Color::white();
    std::string objectName;
    const Component* source = nullptr;

    // Images. For horizontal and vertical fills `rect` and `uv` are already
    // cut to the filled part (uv in 0..1 of the texture, v from the top);
    // radial fills cover `rect` and the renderer draws the sector of
    // fillAmount x 360 degrees from fillOrigin (0 bottom, 1 right, 2 top,
    // 3 left) in the fillClockwise direction.
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};
    ImageFillMethod fillMethod = ImageFillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Texts.
    std::string text;
    TextLayout layout;
};

}  // namespace platform
