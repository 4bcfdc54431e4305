/*
 * Lays the text out for its GUI rect and appends one command that carries the finished layout; an
 * empty text appends nothing.
 */
#include "platform/ui/UIText.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

void UIText::draw(const Rect& guiRect, Color tint, FontLibrary& fonts, float scale,
                  std::vector<UiDrawCommand>& out) const {
    if (text.empty()) return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.rect = guiRect;
    cmd.color = color * tint;
    cmd.objectName = object().name();
    cmd.source = this;
    cmd.text = text;
    // Size 14 at scale 1.5 gives 21 pixels; the minimum of 1 keeps a small scale from rounding the
    // font size to 0.
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    cmd.layout = layoutText(fonts, text, {pixels, bold, alignment, wordWrap}, guiRect);
    out.push_back(std::move(cmd));
}

}  // namespace platform
