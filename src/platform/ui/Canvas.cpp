#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::onEnable() {
    if (UiSystem* system = engine().findSystem<UiSystem>()) system->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* system = engine().findSystem<UiSystem>()) system->removeCanvas(*this);
}

// Like a phone UI scaler: the scale of width and of height are mixed in
// log space, so a match of 0.5 on a screen twice as wide and as high as the
// reference scales by 2, and one twice as wide only by about 1.41.
float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
    const Screen& s = engine().screen();
    const float byWidth = static_cast<float>(s.width) / referenceResolution.x;
    const float byHeight = static_cast<float>(s.height) / referenceResolution.y;
    if (expand) return byWidth > 0 && byHeight > 0 ? std::min(byWidth, byHeight) : 1.f;
    const float logW = std::log2(byWidth);
    const float logH = std::log2(byHeight);
    const float factor = std::exp2(logW + (logH - logW) * mathf::clamp01(matchWidthOrHeight));
    return factor > 0 ? factor : 1.f;
}

Rect Canvas::unitRect() const {
    const Screen& s = engine().screen();
    const float f = scaleFactor();
    return {0, 0, static_cast<float>(s.width) / f, static_cast<float>(s.height) / f};
}

}  // namespace platform
