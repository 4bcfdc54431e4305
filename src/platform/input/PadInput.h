// PadInput: the game controller's sticks, triggers and buttons for one
// frame, and the table that says which control does what.
//
// The window's controller glue (platform/sdl/GameController.h) or a test
// feeds raw values with setAxis / pressButton / releaseButton; they take
// effect at the next beginFrame, like the Input's events. With several
// controllers plugged in, the one that moved last speaks.
//
// Sticks read -1..1 with y up (pushing the stick away from the player) and
// a dead zone around the centre; triggers read 0..1 and count as pressed
// beyond `triggerThreshold`, so a trigger can be bound like a button.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftTrigger, RightTrigger,  // the triggers pulled past the threshold
    Count
};

// What a control does in play.
enum class PadAction {
    Fire, Scope, ZoomIn, ZoomOut, Reload, Grenade,
    SwitchWeapon,  // rifle and launcher where the level hands out launchers, else the next rifle
    NextWeapon,    // the next rifle (or launcher) of the one in hand
    Pause, Confirm, Jump, HoldBreath
};

const char* padActionName(PadAction action);
const char* padButtonName(PadButton button);

// The one table of the controller's buttons: a later settings screen
// rebinds an action by changing its entry.
class PadBindings {
public:
    struct Entry {
        PadAction action;
        PadButton button;
    };
    // Right trigger fires, left trigger scopes, the shoulders step the zoom,
    // X reloads, B throws a grenade, Y switches weapon, the d-pad's right
    // takes the next one, Start pauses, A confirms, the left stick's click
    // jumps, the right stick's click holds the breath.
    static PadBindings standard();

    void bind(PadAction action, PadButton button);
    // The button of `action` (Count when unbound).
    PadButton buttonFor(PadAction action) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

const char* padAxisName(PadAxis axis);
// The axis or button of that name (Count when there is none).
PadAxis padAxisNamed(std::string_view name);
PadButton padButtonNamed(std::string_view name);

// One raw change of a controller, as the window or a script feeds it.
struct PadEvent {
    enum class Kind { Axis, Press, Release, Connect, Disconnect } kind = Kind::Axis;
    int pad = 0;
    int what = 0;  // the PadAxis or PadButton
    float value = 0;
    bool operator==(const PadEvent&) const = default;
};

// A change with the engine frame it was applied in (a recording).
struct RecordedPadEvent {
    uint64_t frame = 0;
    PadEvent event;
};

class PadInput : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }

    // ---- tuning
    float stickDeadZone = 0.2f;     // of full travel, ignored around the centre
    float triggerThreshold = 0.5f;  // of full pull, counts as pressed

    // ---- the feed (applied at the next beginFrame)
    void setAxis(int pad, PadAxis axis, float value);
    void pressButton(int pad, PadButton button);
    void releaseButton(int pad, PadButton button);
    // A controller came or went: a gone one lets go of everything it held.
    void connect(int pad);
    void disconnect(int pad);
    void feed(const PadEvent& event) { incoming_.push_back(event); }

    // ---- recording: every change as it is applied, with its frame
    void setRecording(bool on) { recording_ = on; }
    const std::vector<RecordedPadEvent>& recorded() const { return recorded_; }

    // ---- who listens: set each frame by what plays the player with the
    // controller, so that the menus' focus leaves its buttons alone.
    void setDrivingPlay(bool driving) { drivingPlay_ = driving; }
    bool drivingPlay() const { return drivingPlay_; }

    // ---- this frame
    bool connected() const { return !pads_.empty(); }
    int padCount() const { return static_cast<int>(pads_.size()); }
    // The stick after the dead zone, rescaled so that its edge still reads 1.
    Vec2 leftStick() const { return stick(PadAxis::LeftX, PadAxis::LeftY); }
    Vec2 rightStick() const { return stick(PadAxis::RightX, PadAxis::RightY); }
    float axis(PadAxis axis) const { return axes_[index(axis)]; }
    bool getButton(PadButton button) const { return held_[index(button)]; }
    bool getButtonDown(PadButton button) const { return down_[index(button)]; }
    bool getButtonUp(PadButton button) const { return up_[index(button)]; }
    // Any button pressed (or a trigger pulled) this frame.
    bool anyButtonDown() const;
    // A button pressed or a stick pushed past its dead zone this frame:
    // the player is playing with the controller.
    bool usedThisFrame() const { return used_; }

    // ---- the same through the table
    PadBindings& bindings() { return bindings_; }
    const PadBindings& bindings() const { return bindings_; }
    bool getAction(PadAction action) const;
    bool getActionDown(PadAction action) const;
    bool getActionUp(PadAction action) const;

    // Runs once per engine frame; a second call in the same frame changes nothing.
    void beginFrame() override;

private:
    static constexpr int kAxes = static_cast<int>(PadAxis::Count);
    static constexpr int kButtons = static_cast<int>(PadButton::Count);
    template <class E> static int index(E e) { return static_cast<int>(e); }

    struct PadState {
        int id = 0;
        std::array<float, kAxes> axes{};
        std::array<bool, kButtons> held{};
    };
    using Change = PadEvent;

    Vec2 stick(PadAxis x, PadAxis y) const;
    PadState& padState(int pad);
    void apply(const Change& change);
    void publish();

    std::vector<Change> incoming_;
    std::vector<PadState> pads_;
    int speaking_ = -1;  // the pad that moved last
    std::array<float, kAxes> axes_{};
    std::array<bool, kButtons> held_{};
    std::array<bool, kButtons> down_{};
    std::array<bool, kButtons> up_{};
    PadBindings bindings_ = PadBindings::standard();
    uint64_t lastFrame_ = 0;
    bool ran_ = false;
    bool used_ = false;
    bool drivingPlay_ = false;
    bool recording_ = false;
    std::vector<RecordedPadEvent> recorded_;
};

}  // namespace platform
