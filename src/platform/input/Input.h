// Input: touches, keys, mouse and named buttons/axes for one frame.
//
// Raw events (from the window, the Android glue or a script) are queued with
// pressTouch/moveTouch/... or feed() and take effect at the next beginFrame,
// which is the first thing the engine does in a frame. Queries then answer
// for the whole frame.
//
// Touch phases: a finger that comes down is Began for one frame, then
// Stationary or Moved (Moved in each frame it changed position), then Ended
// (lifted) or Canceled (taken by the system) for one frame, and is gone in
// the frame after. A finger pressed and lifted between two frames is still
// seen as Began in one frame and Ended in the next; likewise a key pressed
// and released between two frames is down in one frame and up in the next.
//
// Key names are lower case, as the window's key names lowered: "w", "a",
// "space", "escape", "left shift", "left ctrl", "return", "up", "down",
// "left", "right". Mouse buttons also answer as keys "mouse 0", "mouse 1",
// "mouse 2", so bindings can name them.
//
// The mouse is touch 0 on the desktop: while mouseActsAsTouch() is set
// (default), the left button and its drags also produce finger 0.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the player is playing with now: the last device that gave input.
enum class InputDevice { Touch, KeyboardMouse, Controller };

struct Touch {
    int fingerId = 0;
    Vec2 position{};       // screen space: pixels, origin bottom-left
    Vec2 deltaPosition{};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // Set for the finger's whole life once a retained-UI control has taken
    // it: the touch zones and the immediate GUI then leave it alone.
    bool consumedByUi = false;
};

const char* touchPhaseName(TouchPhase phase);

// A named button ("Jump", "Fire1") is held while any of its keys is held.
struct ButtonBinding {
    std::string name;
    std::vector<std::string> keys;
};

// A named axis in -1..1 (key axes) or in mouse units (mouse axes).
struct AxisBinding {
    enum class Source { Keys, MouseX, MouseY, MouseWheel };
    std::string name;
    Source source = Source::Keys;
    std::vector<std::string> negativeKeys;
    std::vector<std::string> positiveKeys;
    // Key axes: units per second the value moves towards its target (held
    // keys) and back to 0 (released); snap jumps to 0 when the direction
    // reverses. Mouse axes: factor applied to the motion in pixels.
    float sensitivity = 3.f;
    float gravity = 3.f;
    bool snap = true;
};

class InputBindings {
public:
    // The standard set: Horizontal (a/d, left/right), Vertical (s/w,
    // down/up), Mouse X, Mouse Y, Mouse ScrollWheel, Jump (space), Fire1
    // (left ctrl, mouse 0), Fire2 (left alt, mouse 1), Fire3 (left shift,
    // mouse 2), Submit (return), Cancel (escape).
    static InputBindings standard();

    void setButton(ButtonBinding binding);
    void setAxis(AxisBinding binding);
    const ButtonBinding* button(std::string_view name) const;
    const AxisBinding* axis(std::string_view name) const;
    const std::vector<AxisBinding>& axes() const { return axes_; }

private:
    std::vector<ButtonBinding> buttons_;
    std::vector<AxisBinding> axes_;
};

class Input;

// Something that hands events to the Input at the start of each frame, just
// before they are applied (scripted input, the replay of a recording).
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    // `frame` is the engine frame about to run (1 for the first step).
    virtual void feed(Input& input, uint64_t frame) = 0;
};

// Events in the order they reached the Input, with the frame they were
// applied in (see ScriptedInput.h for their text form).
struct RecordedEvent {
    uint64_t frame = 0;
    InputEvent event;
};

class Input : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    Input();

    // ---- the event feed (applied at the next beginFrame)
    void feed(InputEvent event);
    void pressTouch(int fingerId, Vec2 position) { feed(InputEvent::touchDown(fingerId, position)); }
    void moveTouch(int fingerId, Vec2 position) { feed(InputEvent::touchMove(fingerId, position)); }
    void releaseTouch(int fingerId) { feed(InputEvent::touchUp(fingerId)); }
    void cancelTouch(int fingerId) { feed(InputEvent::touchCancel(fingerId)); }
    void pressKey(std::string_view name) { feed(InputEvent::keyDown(std::string(name))); }
    void releaseKey(std::string_view name) { feed(InputEvent::keyUp(std::string(name))); }
    // The relative motion is the difference to the previous position.
    void moveMouse(Vec2 position);
    // For cursor-locked play the window passes the relative motion itself.
    void moveMouse(Vec2 position, Vec2 motion) { feed(InputEvent::mouseMove(position, motion)); }
    void pressMouseButton(int button) { feed(InputEvent::mouseDown(button)); }
    void releaseMouseButton(int button) { feed(InputEvent::mouseUp(button)); }
    void scrollMouse(Vec2 turn) { feed(InputEvent::mouseWheel(turn)); }

    // Feeders are called at every beginFrame, in the order added. The Input
    // does not own them; remove one before it goes away.
    void addFeeder(InputFeeder* feeder);
    void removeFeeder(InputFeeder* feeder);
    // Expires when this Input is destroyed (a feeder may outlive it).
    std::weak_ptr<void> lifetime() const { return alive_; }

    // ---- touches of this frame, in the order the fingers came down
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* findTouch(int fingerId) const;
    // Marks a finger as taken by a retained-UI control, from now until it
    // is lifted (an unknown finger is ignored).
    void markConsumedByUi(int fingerId);

    // ---- keys
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    // Any key or mouse button held / pressed this frame.
    bool anyKey() const { return !keysHeld_.empty(); }
    bool anyKeyDown() const { return !keysDown_.empty(); }
    // The keys and mouse buttons pressed this frame (a key-binding page
    // takes the first).
    const std::set<std::string, std::less<>>& keysPressed() const { return keysDown_; }

    // ---- mouse (screen space, origin bottom-left)
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseMotion() const { return mouseMotion_; }  // this frame, pixels
    Vec2 mouseScrollDelta() const { return mouseWheel_; }
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    bool mouseActsAsTouch() const { return mouseActsAsTouch_; }
    // ---- the device in use: touch until a key, a mouse button, the wheel
    // or a mouse motion says otherwise, and touch again on the first real
    // finger. The on-screen controls show only while it is touch.
    InputDevice activeDevice() const { return activeDevice_; }
    void setActiveDevice(InputDevice device) { activeDevice_ = device; }
    // The touch controls are drawn: touch is in use, the player has not
    // switched them off and no panel (a pause dialog, a briefing, a level's
    // end) has covered them.
    bool touchControlsShown() const {
        return activeDevice_ == InputDevice::Touch && touchControlsEnabled_ && !touchControlsCovered_;
    }
    void setTouchControlsEnabled(bool on) { touchControlsEnabled_ = on; }
    bool touchControlsCovered() const { return touchControlsCovered_; }
    void setTouchControlsCovered(bool on) { touchControlsCovered_ = on; }
    void setMouseActsAsTouch(bool on) { mouseActsAsTouch_ = on; }
    static constexpr int kMouseFinger = 0;

    // ---- named buttons and axes. An unknown name reads as released / 0
    // and is reported once in the log.
    InputBindings& bindings() { return bindings_; }
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

    // ---- recording: every event that reaches the Input, with its frame
    void setRecording(bool on) { recording_ = on; }
    const std::vector<RecordedEvent>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }

    // The frame the queries answer for. Runs once per engine frame: a
    // second call in the same frame (a system that needs the touches early)
    // changes nothing.
    void beginFrame() override;
    // Frames applied so far (test runs without an engine count on their own).
    uint64_t frame() const { return frame_; }

private:
    struct TouchState {
        Touch touch;
        bool fresh = false;  // came down in this frame
    };
    struct AxisState {
        float value = 0;
    };

    void advanceTouches();
    void advanceKeys();
    // Applies what can be applied this frame; the rest waits in carried_.
    void applyEvents(std::vector<InputEvent> events);
    bool applyEvent(const InputEvent& e);
    bool applyTouch(const InputEvent& e);
    bool applyKey(const std::string& name, bool down);
    void applyMouseButton(int button, bool down);
    void updateAxes(float dt);
    float rawKeyAxis(const AxisBinding& axis) const;
    static std::string keyName(std::string_view name);
    static std::string mouseKey(int button);
    void reportUnknown(std::string_view kind, std::string_view name) const;
    uint64_t engineFrame() const;

    std::vector<InputEvent> incoming_;  // fed since the last beginFrame
    std::vector<InputEvent> carried_;   // waiting for a later frame
    std::vector<InputFeeder*> feeders_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<TouchState> touchStates_;
    std::vector<Touch> touches_;
    std::set<std::string, std::less<>> keysHeld_;
    std::set<std::string, std::less<>> keysDown_;
    std::set<std::string, std::less<>> keysUp_;
    Vec2 mousePosition_{};
    Vec2 queuedMousePosition_{};
    Vec2 mouseMotion_{};
    Vec2 mouseWheel_{};
    bool mouseActsAsTouch_ = true;
    InputDevice activeDevice_ = InputDevice::Touch;
    bool touchControlsEnabled_ = true;
    bool touchControlsCovered_ = false;
    InputBindings bindings_;
    std::unordered_map<std::string, AxisState> axisStates_;
    mutable std::unordered_set<std::string> reported_;
    bool recording_ = false;
    std::vector<RecordedEvent> recorded_;
    uint64_t frame_ = 0;
    uint64_t lastEngineFrame_ = 0;
    bool ranForEngine_ = false;
};

}  // namespace platform
