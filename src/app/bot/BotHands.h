// The level bot's hands: everything the bot does reaches the game as the
// input events a person's fingers would make, fed to the engine's Input at
// the start of a frame. Taps on the touch zones and on retained-UI buttons,
// taps on immediate-mode GUI buttons found by their caption, and a finger
// held on the look pad that drags by a chosen amount each frame.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {
class Engine;
class Input;
class TouchZone;
}  // namespace platform

namespace app::bot {

// One finger per purpose, so the bot's touches never mix.
enum class Finger : int { Look = 21, Fire = 22, Zoom = 23, Button = 24, Screen = 25 };

class BotHands {
public:
    explicit BotHands(platform::Engine& engine) : engine_(engine) {}

    // Starts a frame: lifts the fingers that tapped in the last one.
    void beginFrame();
    // Hands this frame's events to the Input.
    void deliver(platform::Input& input);

    // A finger comes down at `at` (screen pixels, origin bottom-left) and is
    // lifted in the next frame. False when that finger is still busy.
    bool tap(platform::Vec2 at, Finger finger);
    bool tapZone(platform::TouchZone& zone, Finger finger);
    // Taps the active retained-UI button on the object named `name`.
    bool pressButton(std::string_view name);
    // Taps the immediate-mode GUI button drawn last frame with `caption`.
    bool pressGuiButton(std::string_view caption);

    // Keeps the look finger on `pad` and drags it so that the pad reads
    // `drag` (screen pixels, y up) this frame.
    void look(platform::TouchZone& pad, platform::Vec2 drag);
    void releaseLook();
    bool looking() const { return lookDown_; }

private:
    platform::Engine& engine_;
    std::vector<platform::InputEvent> events_;
    std::vector<Finger> liftNext_;  // fingers that came down this frame
    std::vector<Finger> busy_;
    // The look finger and the pad's own reference point, which moves half
    // way to the finger each frame the pad reads it.
    bool lookDown_ = false;
    platform::Vec2 lookAt_{};
    platform::Vec2 lookReference_{};
    platform::Vec2 lookHome_{};
};

}  // namespace app::bot
