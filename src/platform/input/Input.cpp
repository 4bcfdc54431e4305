/*
 * Collects raw input events between frames and turns them into the state that one frame's queries
 * read: touches with phases, key and mouse button edges, mouse motion, named buttons and axes.
 * Feeding only queues; beginFrame runs the feeders, ages the previous frame's touches and edges,
 * applies carried events before new ones and last steps the key axes. An event that would hide an
 * earlier one of the same frame is refused by the apply methods, and applyEvents carries it over.
 * Mouse buttons live in the key sets as "mouse N", and the left one can also drive touch 0.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Log.h"

namespace platform {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "?";
}

// ---- bindings -------------------------------------------------------------

InputBindings InputBindings::standard() {
    InputBindings b;
    using S = AxisBinding::Source;
    b.setAxis({"Horizontal", S::Keys, {"a", "left"}, {"d", "right"}, 3.f, 3.f, true});
    b.setAxis({"Vertical", S::Keys, {"s", "down"}, {"w", "up"}, 3.f, 3.f, true});
    // With 0.1, 40 pixels of motion in a frame read as 4. Gravity and snap have no effect on these
    // three axes, since updateAxes skips every source but Keys.
    b.setAxis({"Mouse X", S::MouseX, {}, {}, 0.1f, 0.f, false});
    b.setAxis({"Mouse Y", S::MouseY, {}, {}, 0.1f, 0.f, false});
    b.setAxis({"Mouse ScrollWheel", S::MouseWheel, {}, {}, 0.1f, 0.f, false});
    b.setButton({"Jump", {"space"}});
    b.setButton({"Fire1", {"left ctrl", "mouse 0"}});
    b.setButton({"Fire2", {"left alt", "mouse 1"}});
    b.setButton({"Fire3", {"left shift", "mouse 2"}});
    b.setButton({"Submit", {"return"}});
    b.setButton({"Cancel", {"escape"}});
    return b;
}

// A binding with a known name replaces the old one in place, so names stay unique. Names are
// compared exactly, case included, unlike key names.
void InputBindings::setButton(ButtonBinding binding) {
    for (auto& b : buttons_)
        if (b.name == binding.name) { b = std::move(binding); return; }
    buttons_.push_back(std::move(binding));
}

void InputBindings::setAxis(AxisBinding binding) {
    for (auto& a : axes_)
        if (a.name == binding.name) { a = std::move(binding); return; }
    axes_.push_back(std::move(binding));
}

// Null when the name is not bound. The pointer goes into buttons_, so a later setButton may
// overwrite what it points to or, by growing the vector, leave it dangling; look it up again
// instead of keeping it.
const ButtonBinding* InputBindings::button(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

const AxisBinding* InputBindings::axis(std::string_view name) const {
    for (const auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// ---- feeding --------------------------------------------------------------

Input::Input() : bindings_(InputBindings::standard()) {}

// Key names are lowered here, before queueing, so the channels, the key sets and the recording all
// see one spelling.
void Input::feed(InputEvent event) {
    if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp)
        event.key = keyName(event.key);
    // Tracks the newest queued position, not the applied one, so several moves before one frame
    // add up correctly: from x 10, moves to 15 and 18 give 5 and 3, and mouseMotion_ ends at 8.
    if (event.kind == InputEvent::Kind::MouseMove) queuedMousePosition_ = event.position;
    incoming_.push_back(std::move(event));
}

void Input::moveMouse(Vec2 position) { moveMouse(position, position - queuedMousePosition_); }

// Null and a feeder already in the list are ignored, so a feeder is called once per frame however
// often it is added.
void Input::addFeeder(InputFeeder* feeder) {
    if (feeder && std::find(feeders_.begin(), feeders_.end(), feeder) == feeders_.end()) feeders_.push_back(feeder);
}

void Input::removeFeeder(InputFeeder* feeder) { std::erase(feeders_, feeder); }

// ---- the frame ------------------------------------------------------------

uint64_t Input::engineFrame() const {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().frameCount() : 0;
}

// The order of the steps matters: feeders fill incoming_ before it is recorded and applied, the
// old edges go before new ones are set, and the touch list is copied once all events are in.
void Input::beginFrame() {
    if (Engine::currentOrNull()) {
        uint64_t now = engineFrame();
        // ranForEngine_ is needed because lastEngineFrame_ starts at 0: without it, a first call
        // at engine frame 0 would look like a repeat and be skipped.
        if (ranForEngine_ && lastEngineFrame_ == now) return;
        ranForEngine_ = true;
        lastEngineFrame_ = now;
    }
    ++frame_;
    // With an engine, feeders and recordings use its frame count; without one, the Input's own
    // counter, which is 1 on the first call.
    const uint64_t frameNumber = Engine::currentOrNull() ? lastEngineFrame_ : frame_;

    // Feeders may remove themselves while feeding.
    auto feeders = feeders_;
    // What a feeder feeds here lands in incoming_ and is handled in this same frame.
    for (InputFeeder* f : feeders) f->feed(*this, frameNumber);
    // Only new arrivals are recorded. Events in carried_ were recorded in the frame they arrived,
    // so none is recorded twice.
    if (recording_)
        for (const auto& e : incoming_) recorded_.push_back({frameNumber, e});

    advanceTouches();
    advanceKeys();
    mouseMotion_ = {};
    mouseWheel_ = {};

    // Carried events are older and go first. carried_ is emptied before applyEvents runs, because
    // that call fills it again with what must wait once more.
    std::vector<InputEvent> events = std::move(carried_);
    carried_.clear();
    for (auto& e : incoming_) events.push_back(std::move(e));
    incoming_.clear();
    applyEvents(std::move(events));

    // Queries read this copy, so the fresh flag stays internal to touchStates_.
    touches_.clear();
    for (const auto& s : touchStates_) touches_.push_back(s.touch);

    Engine* engine = Engine::currentOrNull();
    // Without an engine each frame counts as 1/60 s.
    updateAxes(engine ? engine->time().unscaledDeltaTime() : 1.f / 60.f);
}

// Both lists need the mark: touches_ for queries in the rest of this frame, touchStates_ because
// touches_ is rebuilt from it in each later frame.
void Input::markConsumedByUi(int fingerId) {
    for (auto& s : touchStates_)
        if (s.touch.fingerId == fingerId) s.touch.consumedByUi = true;
    for (auto& t : touches_)
        if (t.fingerId == fingerId) t.consumedByUi = true;
}

// Ended and canceled touches have been visible for one frame and go now. The others fall back to
// Stationary with no movement until an event says otherwise; consumedByUi is left as it is, which
// makes it last for the finger's life.
void Input::advanceTouches() {
    std::erase_if(touchStates_, [](const TouchState& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (auto& s : touchStates_) {
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {};
        s.fresh = false;
    }
}

// Clears only the edges; keysHeld_ carries over until a release is applied.
void Input::advanceKeys() {
    keysDown_.clear();
    keysUp_.clear();
}

namespace {

bool isEnding(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// The prefixes keep finger and key channels apart in the one list of blocked names.
std::string touchChannel(int finger) { return "t" + std::to_string(finger); }
std::string keyChannel(const std::string& key) { return "k" + key; }

}  // namespace

// Events that cannot take effect in this frame (a release of a finger that
// only came down in it, a press of a key released in it) wait for the next
// frame, and so do the later events of the same finger or key, to keep their
// order.
void Input::applyEvents(std::vector<InputEvent> events) {
    // Channels with an event held back in this pass. Finger 3 going down, up and down between two
    // frames: the first down applies, the up is refused and blocks "t3", so the second down waits
    // too. The next frame applies the up and refuses the down, which becomes Began in the frame
    // after.
    std::vector<std::string> blocked;
    auto isBlocked = [&](const std::vector<std::string>& channels) {
        for (const auto& c : channels)
            if (std::find(blocked.begin(), blocked.end(), c) != blocked.end()) return true;
        return false;
    };
    for (auto& e : events) {
        std::vector<std::string> channels;
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::TouchDown: case K::TouchMove: case K::TouchUp: case K::TouchCancel:
                channels.push_back(touchChannel(e.id));
                break;
            case K::KeyDown: case K::KeyUp:
                channels.push_back(keyChannel(e.key));
                break;
            case K::MouseDown: case K::MouseUp:
                channels.push_back(keyChannel(mouseKey(e.id)));
                // The left button changes a key and a finger, so it waits if either is blocked and
                // blocks both when refused.
                if (mouseActsAsTouch_ && e.id == 0) channels.push_back(touchChannel(kMouseFinger));
                break;
            // Moves and wheel turns have no channel and are never refused, so they take effect in
            // the frame they arrive.
            case K::MouseMove: case K::MouseWheel:
                break;
        }
        if (isBlocked(channels) || !applyEvent(e)) {
            blocked.insert(blocked.end(), channels.begin(), channels.end());
            carried_.push_back(std::move(e));
        }
    }
}

// Returns false when the event must wait for a later frame. An event with nothing to do, such as
// the release of an unknown finger, returns true and is dropped.
bool Input::applyEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    // A mouse that only reports where it is (a window opening under it) does
    // not take the game away from a touch player.
    if (e.isTouch()) {
        if (e.kind == K::TouchDown) activeDevice_ = InputDevice::Touch;
    } else if (e.kind != K::MouseMove || e.delta != Vec2{}) {
        activeDevice_ = InputDevice::KeyboardMouse;
    }
    switch (e.kind) {
        case K::TouchDown: case K::TouchMove: case K::TouchUp: case K::TouchCancel:
            return applyTouch(e);
        case K::KeyDown: return applyKey(e.key, true);
        case K::KeyUp: return applyKey(e.key, false);
        case K::MouseMove:
            mousePosition_ = e.position;
            mouseMotion_ += e.delta;
            // Only a drag moves finger 0; a pointer moving with the left button up makes no touch.
            if (mouseActsAsTouch_ && keysHeld_.count(mouseKey(0)))
                applyTouch(InputEvent::touchMove(kMouseFinger, e.position));
            return true;
        case K::MouseWheel:
            mouseWheel_ += e.delta;
            return true;
        case K::MouseDown:
        case K::MouseUp: {
            const bool down = e.kind == K::MouseDown;
            const std::string key = mouseKey(e.id);
            // Checked before the touch is changed, so that applyKey below cannot refuse and leave
            // finger 0 down without its key, or the reverse. That is why its result can be
            // ignored.
            if (down ? keysUp_.count(key) : keysDown_.count(key)) return false;
            if (mouseActsAsTouch_ && e.id == 0) {
                InputEvent asTouch = down ? InputEvent::touchDown(kMouseFinger, mousePosition_)
                                          : InputEvent::touchUp(kMouseFinger);
                // The finger can refuse on its own, for instance while a previous finger 0 is
                // still shown as Ended; the key then stays untouched and the whole event waits.
                if (!applyTouch(asTouch)) return false;
            }
            applyKey(key, down);
            return true;
        }
    }
    return true;
}

bool Input::applyTouch(const InputEvent& e) {
    auto it = std::find_if(touchStates_.begin(), touchStates_.end(),
                           [&](const TouchState& s) { return s.touch.fingerId == e.id; });
    TouchState* s = it == touchStates_.end() ? nullptr : &*it;
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown:
            if (s && isEnding(s->touch.phase)) return false;  // comes down again next frame
            // A second down for a finger that is already on the screen counts as a move, so an id
            // never has two entries.
            if (s) return applyTouch(InputEvent::touchMove(e.id, e.position));
            touchStates_.push_back({Touch{e.id, e.position, {}, TouchPhase::Began}, true});
            return true;
        case K::TouchMove:
            if (!s || isEnding(s->touch.phase)) return true;  // nothing to move
            // A finger that came down in this frame stays Began with no delta; the move only
            // shifts where it starts.
            if (s->fresh) {
                s->touch.position = e.position;
            } else if (e.position != s->touch.position) {
                // Moves within a frame add up: x 10 to 14 to 20 gives a delta of 10. A finger that
                // returns to its start is still Moved, with a delta of 0.
                s->touch.deltaPosition += e.position - s->touch.position;
                s->touch.position = e.position;
                s->touch.phase = TouchPhase::Moved;
            }
            return true;
        case K::TouchUp:
        case K::TouchCancel:
            if (!s || isEnding(s->touch.phase)) return true;
            if (s->fresh) return false;  // let the press be seen first
            s->touch.phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

// Keeps a key from being in keysDown_ and keysUp_ in the same frame: the second edge returns false
// and waits. Repeats of the present state return true and change nothing, so key repeat makes no
// new down edge.
bool Input::applyKey(const std::string& name, bool down) {
    if (down) {
        if (keysHeld_.count(name)) return true;  // held already (key repeat)
        if (keysUp_.count(name)) return false;
        keysHeld_.insert(name);
        keysDown_.insert(name);
    } else {
        if (!keysHeld_.count(name)) return true;
        if (keysDown_.count(name)) return false;
        keysHeld_.erase(name);
        keysUp_.insert(name);
    }
    return true;
}

// At sensitivity 3 and 1/60 s a held key moves the value by 0.05 a frame, reaching 1 after about
// 20 frames. Opposite keys held together give target 0, so the value falls back by gravity.
void Input::updateAxes(float dt) {
    for (const auto& axis : bindings_.axes()) {
        if (axis.source != AxisBinding::Source::Keys) continue;
        float& value = axisStates_[axis.name].value;
        const float target = rawKeyAxis(axis);
        // At 0.6 with the target now -1, the value drops to 0 first and this frame ends at -0.05
        // instead of 0.55.
        if (axis.snap && target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
        if (target != 0)
            value = mathf::moveTowards(value, target, axis.sensitivity * dt);
        else
            value = mathf::moveTowards(value, 0.f, axis.gravity * dt);
    }
}

// ---- queries --------------------------------------------------------------

const Touch& Input::touch(int index) const {
    // The index is a place in this frame's list, not a finger id; use findTouch for ids.
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (" +
                                std::to_string(touchCount()) + " touches)");
    return touches_[static_cast<size_t>(index)];
}

const Touch* Input::findTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// The name is lowered as in feed, so "Space" finds "space".
bool Input::getKey(std::string_view name) const { return keysHeld_.count(keyName(name)) > 0; }
bool Input::getKeyDown(std::string_view name) const { return keysDown_.count(keyName(name)) > 0; }
bool Input::getKeyUp(std::string_view name) const { return keysUp_.count(keyName(name)) > 0; }

bool Input::getMouseButton(int button) const { return keysHeld_.count(mouseKey(button)) > 0; }
bool Input::getMouseButtonDown(int button) const { return keysDown_.count(mouseKey(button)) > 0; }
bool Input::getMouseButtonUp(int button) const { return keysUp_.count(mouseKey(button)) > 0; }

bool Input::getButton(std::string_view name) const {
    const ButtonBinding* b = bindings_.button(name);
    if (!b) { reportUnknown("button", name); return false; }
    return std::any_of(b->keys.begin(), b->keys.end(), [&](const std::string& k) { return getKey(k); });
}

// Each key's edge counts by itself: with left ctrl held, pressing mouse 0 makes Fire1 down again.
bool Input::getButtonDown(std::string_view name) const {
    const ButtonBinding* b = bindings_.button(name);
    if (!b) { reportUnknown("button", name); return false; }
    return std::any_of(b->keys.begin(), b->keys.end(), [&](const std::string& k) { return getKeyDown(k); });
}

bool Input::getButtonUp(std::string_view name) const {
    const ButtonBinding* b = bindings_.button(name);
    if (!b) { reportUnknown("button", name); return false; }
    return std::any_of(b->keys.begin(), b->keys.end(), [&](const std::string& k) { return getKeyUp(k); });
}

float Input::rawKeyAxis(const AxisBinding& axis) const {
    auto held = [&](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return getKey(k); });
    };
    return (held(axis.positiveKeys) ? 1.f : 0.f) - (held(axis.negativeKeys) ? 1.f : 0.f);
}

// Key axes give -1, 0 or 1 at once, without the smoothing of getAxis. Mouse axes give this frame's
// motion times the sensitivity and are not limited to -1..1.
float Input::getAxisRaw(std::string_view name) const {
    const AxisBinding* a = bindings_.axis(name);
    if (!a) { reportUnknown("axis", name); return 0; }
    switch (a->source) {
        case AxisBinding::Source::Keys: return rawKeyAxis(*a);
        case AxisBinding::Source::MouseX: return mouseMotion_.x * a->sensitivity;
        case AxisBinding::Source::MouseY: return mouseMotion_.y * a->sensitivity;
        case AxisBinding::Source::MouseWheel: return mouseWheel_.y * a->sensitivity;
    }
    return 0;
}

float Input::getAxis(std::string_view name) const {
    const AxisBinding* a = bindings_.axis(name);
    if (!a) { reportUnknown("axis", name); return 0; }
    if (a->source != AxisBinding::Source::Keys) return getAxisRaw(name);
    // The state appears at the first updateAxes after the axis is bound; until then it reads 0.
    auto it = axisStates_.find(a->name);
    return it == axisStates_.end() ? 0.f : it->second.value;
}

void Input::reportUnknown(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ":" + std::string(name);
    // The kind is part of the key, so a missing button and a missing axis of the same name are
    // each logged once.
    if (!reported_.insert(key).second) return;
    Log::warning("Input: no " + std::string(kind) + " named \"" + std::string(name) + "\" is set up");
}

std::string Input::keyName(std::string_view name) {
    std::string out(name);
    // The cast to unsigned char is required: tolower is undefined for negative values other than
    // EOF, which a plain char can hold for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Input::mouseKey(int button) { return "mouse " + std::to_string(button); }

}  // namespace platform
