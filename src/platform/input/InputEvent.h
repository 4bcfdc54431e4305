// One raw input event, as the desktop window, the Android glue and scripted
// input hand it to the Input system. Positions are in screen space: pixels,
// origin bottom-left.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace platform {

struct InputEvent {
    enum class Kind {
        TouchDown,    // finger `id` comes down at `position`
        TouchMove,    // finger `id` is now at `position`
        TouchUp,      // finger `id` is lifted
        TouchCancel,  // the system took finger `id` away (no release)
        KeyDown,      // key `key` pressed (lower-case name, see Input.h)
        KeyUp,        // key `key` released
        MouseMove,    // pointer at `position`; `delta` is the relative motion
        MouseDown,    // mouse button `id` (0 left, 1 right, 2 middle) pressed
        MouseUp,      // mouse button `id` released
        MouseWheel,   // wheel turned by `delta` (y up/away from the user)
    };
    Kind kind = Kind::TouchDown;
    int id = 0;
    Vec2 position{};
    Vec2 delta{};
    std::string key;

    static InputEvent touchDown(int finger, Vec2 at) { return {Kind::TouchDown, finger, at, {}, {}}; }
    static InputEvent touchMove(int finger, Vec2 at) { return {Kind::TouchMove, finger, at, {}, {}}; }
    static InputEvent touchUp(int finger) { return {Kind::TouchUp, finger, {}, {}, {}}; }
    static InputEvent touchCancel(int finger) { return {Kind::TouchCancel, finger, {}, {}, {}}; }
    static InputEvent keyDown(std::string name) { return {Kind::KeyDown, 0, {}, {}, std::move(name)}; }
    static InputEvent keyUp(std::string name) { return {Kind::KeyUp, 0, {}, {}, std::move(name)}; }
    static InputEvent mouseMove(Vec2 at, Vec2 motion) { return {Kind::MouseMove, 0, at, motion, {}}; }
    static InputEvent mouseDown(int button) { return {Kind::MouseDown, button, {}, {}, {}}; }
    static InputEvent mouseUp(int button) { return {Kind::MouseUp, button, {}, {}, {}}; }
    static InputEvent mouseWheel(Vec2 turn) { return {Kind::MouseWheel, 0, {}, turn, {}}; }

    bool isTouch() const { return kind <= Kind::TouchCancel; }
    bool operator==(const InputEvent&) const = default;
};

}  // namespace platform
