// Material: a named look shared by mesh renderers (authored as an asset):
// a colour that multiplies the renderer's own, a glow added on top, and
// whether light and shade apply at all (unlit draws the plain colour, as
// for muzzle glows and signs).
#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Material : public Asset {
public:
    Color color = Color::white();
    Color emission = Color::black();
    bool unlit = false;

    void describe(Fields& f) { f.field("color", color).field("emission", emission).field("unlit", unlit); }
};

}  // namespace platform
