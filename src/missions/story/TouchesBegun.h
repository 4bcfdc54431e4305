// The number of fingers that came down in this frame.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace game {

// The story backdrops draw over the rest of the GUI (the crosshair, the
// touch zones): lower depths draw on top.
constexpr int kBackdropDepth = -100;

inline int touchesBegun(const platform::Engine& engine) {
    const platform::Input* input = engine.findSystem<platform::Input>();
    if (!input) return 0;
    int n = 0;
    for (const platform::Touch& t : input->touches())
        if (t.phase == platform::TouchPhase::Began) ++n;
    return n;
}

}  // namespace game
