/*
 * Merges the changes of any number of gamepads into one set of axes, held buttons and edges for
 * the frame. Setters only queue changes; beginFrame applies them in order to a state per pad, and
 * publish then combines those states. Buttons count from every pad, while the axes come from one,
 * the pad in speaking_, which is the last to press a button or push an axis past the dead zone.
 * Actions are looked up through PadBindings and answered from the merged buttons.
 */
#include "platform/input/PadInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/input/Input.h"

namespace platform {

const char* padActionName(PadAction action) {
    switch (action) {
        case PadAction::Fire: return "fire";
        case PadAction::Scope: return "scope";
        case PadAction::ZoomIn: return "zoom in";
        case PadAction::ZoomOut: return "zoom out";
        case PadAction::Reload: return "reload";
        case PadAction::Grenade: return "grenade";
        case PadAction::SwitchWeapon: return "switch weapon";
        case PadAction::NextWeapon: return "next weapon";
        case PadAction::Pause: return "pause";
        case PadAction::Confirm: return "confirm";
        case PadAction::Jump: return "jump";
        case PadAction::HoldBreath: return "hold breath";
    }
    return "?";
}

// The table is indexed by the enum value, so its order must follow PadButton. The static_assert
// catches a missing or extra name but not a swapped one. Count and values outside the range give
// "?".
const char* padButtonName(PadButton button) {
    static constexpr const char* names[] = {
        "a", "b", "x", "y", "back", "guide", "start", "left stick", "right stick", "left shoulder",
        "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right", "left trigger", "right trigger"};
    static_assert(std::size(names) == static_cast<size_t>(PadButton::Count));
    int i = static_cast<int>(button);
    return i >= 0 && i < static_cast<int>(PadButton::Count) ? names[i] : "?";
}

const char* padAxisName(PadAxis axis) {
    static constexpr const char* names[] = {"left x", "left y", "right x", "right y", "left trigger", "right trigger"};
    static_assert(std::size(names) == static_cast<size_t>(PadAxis::Count));
    int i = static_cast<int>(axis);
    return i >= 0 && i < static_cast<int>(PadAxis::Count) ? names[i] : "?";
}

// The inverse of padAxisName, with Count for an unknown name. "left trigger" and "right trigger"
// are names of both an axis and a button, so the caller must know which of the two lookups it
// wants.
PadAxis padAxisNamed(std::string_view name) {
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i)
        if (name == padAxisName(static_cast<PadAxis>(i))) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

PadButton padButtonNamed(std::string_view name) {
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (name == padButtonName(static_cast<PadButton>(i))) return static_cast<PadButton>(i);
    return PadButton::Count;
}

// ---- the table --------------------------------------------------------------

PadBindings PadBindings::standard() {
    PadBindings b;
    b.entries_ = {
        {PadAction::Fire, PadButton::RightTrigger},
        {PadAction::Scope, PadButton::LeftTrigger},
        {PadAction::ZoomIn, PadButton::RightShoulder},
        {PadAction::ZoomOut, PadButton::LeftShoulder},
        {PadAction::Reload, PadButton::X},
        {PadAction::Grenade, PadButton::B},
        {PadAction::SwitchWeapon, PadButton::Y},
        {PadAction::NextWeapon, PadButton::DpadRight},
        {PadAction::Pause, PadButton::Start},
        {PadAction::Confirm, PadButton::A},
        {PadAction::Jump, PadButton::LeftStick},
        {PadAction::HoldBreath, PadButton::RightStick},
    };
    return b;
}

// An action has one button: binding it again replaces the old one. Nothing stops two actions from
// sharing a button, and both then fire together.
void PadBindings::bind(PadAction action, PadButton button) {
    for (Entry& e : entries_)
        if (e.action == action) {
            e.button = button;
            return;
        }
    entries_.push_back({action, button});
}

// Count stands for an action without a button; the getAction queries test for it.
PadButton PadBindings::buttonFor(PadAction action) const {
    for (const Entry& e : entries_)
        if (e.action == action) return e.button;
    return PadButton::Count;
}

// ---- the feed ---------------------------------------------------------------

void PadInput::setAxis(int pad, PadAxis axis, float value) {
    // The finite test has to come before the clamp, because std::clamp passes NaN through. A
    // dropped value leaves the axis where it was.
    if (axis == PadAxis::Count || axis > PadAxis::Count || !std::isfinite(value)) return;
    incoming_.push_back({Change::Kind::Axis, pad, index(axis), std::clamp(value, -1.f, 1.f)});
}

void PadInput::pressButton(int pad, PadButton button) {
    // Count is what padButtonNamed returns for an unknown name, so a press by a wrong name does
    // nothing.
    if (button != PadButton::Count) incoming_.push_back({Change::Kind::Press, pad, index(button), 0});
}

void PadInput::releaseButton(int pad, PadButton button) {
    if (button != PadButton::Count) incoming_.push_back({Change::Kind::Release, pad, index(button), 0});
}

void PadInput::connect(int pad) { incoming_.push_back({Change::Kind::Connect, pad, 0, 0}); }

void PadInput::disconnect(int pad) { incoming_.push_back({Change::Kind::Disconnect, pad, 0, 0}); }

// Finds the pad or adds it with everything at rest, so a pad that sends a change without a connect
// still works.
PadInput::PadState& PadInput::padState(int pad) {
    for (PadState& p : pads_)
        if (p.id == pad) return p;
    pads_.push_back({pad, {}, {}});
    return pads_.back();
}

void PadInput::apply(const Change& c) {
    // A script or a recording may name anything: out-of-range values are dropped.
    const int limit = c.kind == Change::Kind::Axis ? kAxes : kButtons;
    // Connect and Disconnect do not use `what`, so only the other kinds are checked against the
    // size of their array.
    const bool needsWhat = c.kind == Change::Kind::Axis || c.kind == Change::Kind::Press || c.kind == Change::Kind::Release;
    if (needsWhat && (c.what < 0 || c.what >= limit)) return;
    switch (c.kind) {
        case Change::Kind::Connect:
            padState(c.pad);
            return;
        case Change::Kind::Disconnect:
            // The pad's held buttons go with it, so publish reports them as up unless another pad
            // holds them too.
            std::erase_if(pads_, [&](const PadState& p) { return p.id == c.pad; });
            // The axes must not stay with a pad that is gone: the last pad in the list takes over,
            // or -1 when none is left.
            if (speaking_ == c.pad) speaking_ = pads_.empty() ? -1 : pads_.back().id;
            return;
        case Change::Kind::Axis: {
            PadState& p = padState(c.pad);
            // Unlike setAxis, which ignores a value that is not finite, this puts the axis at 0.
            p.axes[c.what] = std::isfinite(c.value) ? std::clamp(c.value, -1.f, 1.f) : 0.f;
            // A stick resting near its centre does not take the word.
            if (std::fabs(c.value) > stickDeadZone) speaking_ = c.pad;
            return;
        }
        case Change::Kind::Press:
            // Any press makes this pad the source of the axes; a release does not.
            padState(c.pad).held[c.what] = true;
            speaking_ = c.pad;
            return;
        case Change::Kind::Release:
            padState(c.pad).held[c.what] = false;
            return;
    }
}

void PadInput::beginFrame() {
    if (Engine* e = Engine::currentOrNull()) {
        uint64_t now = e->time().frameCount();
        // A second call in the same engine frame must not run publish again: held_ would already
        // equal the new state and the down and up edges would be lost.
        if (ran_ && lastFrame_ == now) return;
        ran_ = true;
        lastFrame_ = now;
    }
    // What a script feeds this frame reaches the Input's feeders first.
    if (Engine* e = Engine::currentOrNull())
        if (Input* input = e->findSystem<Input>()) input->beginFrame();
    std::vector<Change> changes;
    // Takes the whole queue at once; a change queued from here on waits for the next frame.
    changes.swap(incoming_);
    const uint64_t frame = Engine::currentOrNull() ? lastFrame_ : 0;
    for (const Change& c : changes) {
        // Recorded before apply, so the list also holds changes that apply drops. Without an
        // engine the frame is 0.
        if (recording_) recorded_.push_back({frame, c});
        apply(c);
    }
    publish();
    // Buttons count only in the frame they go down, while a pushed stick or pulled trigger counts
    // in each frame. Merely holding a button therefore does not keep taking the device back from
    // the mouse or a finger.
    used_ = anyButtonDown() || leftStick() != Vec2{} || rightStick() != Vec2{} ||
            axis(PadAxis::LeftTrigger) > triggerThreshold || axis(PadAxis::RightTrigger) > triggerThreshold;
    // The controller in the hand is the device in use: the touch controls
    // hide and the menus show their focus.
    if (used_)
        if (Engine* e = Engine::currentOrNull())
            if (Input* input = e->findSystem<Input>()) input->setActiveDevice(InputDevice::Controller);
}

// This frame's values: the speaking pad's axes, the buttons any pad holds,
// the triggers as buttons, and the edges against the previous frame.
void PadInput::publish() {
    const PadState* speaker = nullptr;
    for (const PadState& p : pads_)
        if (p.id == speaking_) speaker = &p;
    // Before any pad has spoken the first one supplies the axes; with no pads all axes read 0.
    if (!speaker && !pads_.empty()) speaker = &pads_.front();
    axes_ = speaker ? speaker->axes : std::array<float, kAxes>{};

    std::array<bool, kButtons> held{};
    for (const PadState& p : pads_)
        for (int b = 0; b < kButtons; ++b) held[b] = held[b] || p.held[b];
    // Assigned, not combined: the trigger axis alone decides, and a press change for a trigger
    // button is overwritten here.
    held[index(PadButton::LeftTrigger)] = axis(PadAxis::LeftTrigger) > triggerThreshold;
    held[index(PadButton::RightTrigger)] = axis(PadAxis::RightTrigger) > triggerThreshold;
    // Edges come from the merged state: if two pads hold A and one lets go, there is neither an up
    // nor a down. held_ is replaced only after the loop, since it is the previous frame until
    // then.
    for (int b = 0; b < kButtons; ++b) {
        down_[b] = held[b] && !held_[b];
        up_[b] = !held[b] && held_[b];
    }
    held_ = held;
}

// ---- queries ----------------------------------------------------------------

Vec2 PadInput::stick(PadAxis x, PadAxis y) const {
    Vec2 raw{axis(x), axis(y)};
    float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // The second test keeps the divisor 1 - stickDeadZone above 0; a dead zone of 1 or more turns
    // the stick off.
    if (length <= stickDeadZone || stickDeadZone >= 1.f) return {};
    // A radial dead zone, rescaled so that motion starts at 0 past its edge.
    float scaled = std::min(1.f, (length - stickDeadZone) / (1.f - stickDeadZone));
    return raw * (scaled / length);
}

bool PadInput::anyButtonDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool d) { return d; });
}

// An unbound action reads as released; the test also keeps Count, which is no real button, from
// reaching getButton.
bool PadInput::getAction(PadAction action) const {
    PadButton b = bindings_.buttonFor(action);
    return b != PadButton::Count && getButton(b);
}

bool PadInput::getActionDown(PadAction action) const {
    PadButton b = bindings_.buttonFor(action);
    return b != PadButton::Count && getButtonDown(b);
}

bool PadInput::getActionUp(PadAction action) const {
    PadButton b = bindings_.buttonFor(action);
    return b != PadButton::Count && getButtonUp(b);
}

}  // namespace platform
