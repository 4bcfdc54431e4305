// Scripted input: timed input events and operation calls for the headless
// runner, tests, and the window's --record / --replay.
//
// Text form, one event per line; blank lines and lines starting with '#' are
// ignored. <frame> is the engine frame the event takes effect in (1 is the
// first frame stepped); lines may come in any order, events of one frame
// apply in the order written. Positions are screen pixels, origin
// bottom-left. Words holding spaces, '"', '#' or '\' are written in double
// quotes, with \" and \\ inside.
//
//   <frame> touch-down <finger> <x> <y>
//   <frame> touch-move <finger> <x> <y>
//   <frame> touch-up <finger>
//   <frame> touch-cancel <finger>
//   <frame> key-down <key>                 e.g.  12 key-down "left shift"
//   <frame> key-up <key>
//   <frame> mouse-move <x> <y> [<dx> <dy>]  motion defaults to the change
//   <frame> mouse-down <button>             0 left, 1 right, 2 middle
//   <frame> mouse-up <button>
//   <frame> mouse-wheel <dx> <dy>
//   <frame> call <object> <operation> [text <word> | int <n> | float <x> | bool true|false]
//   <frame> pad-connect <pad>               a game controller, by number
//   <frame> pad-disconnect <pad>
//   <frame> pad-down <pad> <button>         e.g.  30 pad-down 0 "dpad down"
//   <frame> pad-up <pad> <button>
//   <frame> pad-axis <pad> <axis> <value>   "left x", "left y", "right x",
//                                           "right y" -1..1 (y up), "left
//                                           trigger", "right trigger" 0..1
//
// Buttons are named as padButtonName gives them ("a", "b", "start",
// "left shoulder", "dpad up", ...); the controller's events go to the
// engine's PadInput.
//
// `call` runs the named operation on the first component of the active
// object of that name that has it (as a UI button binding would).
//
// A recording starts with what it was made under, on lines that older
// readers take for comments:
//
//   #! seed <n>
//   #! fps <frames per second>
//   #! scene <name>
//   #! version <program version>
//
// Files are read only when they are regular files of at most
// InputScript::kMaxFileBytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/PadInput.h"

namespace platform {

struct ScriptedCall {
    std::string object;
    std::string operation;
    OpArg argument;
};

struct ScriptedEvent {
    uint64_t frame = 1;
    // Exactly one is used: an input event, or a call or a controller's
    // event when set.
    InputEvent input;
    std::optional<ScriptedCall> call;
    std::optional<PadEvent> pad;
};

// What a recording was made under; a replay needs the same to play alike.
struct RecordingInfo {
    std::optional<uint64_t> seed;
    std::optional<float> fps;
    std::optional<std::string> scene;
    std::optional<std::string> version;
};

class InputScript {
public:
    // An hour of play at 60 frames a second with a finger always moving
    // takes a few megabytes.
    static constexpr uintmax_t kMaxFileBytes = 32u * 1024u * 1024u;

    std::vector<ScriptedEvent> events;
    RecordingInfo recording;

    void add(uint64_t frame, InputEvent event);
    void addCall(uint64_t frame, std::string object, std::string operation, OpArg argument = {});
    void addPad(uint64_t frame, PadEvent event);
    // What an Input (and the PadInput) recorded, as a script that replays it.
    static InputScript fromRecording(const std::vector<RecordedEvent>& recorded,
                                     const std::vector<RecordedPadEvent>& padRecorded = {});

    // Reads the text form. On a bad line returns nothing and sets `error`
    // to "<source>:<line>: <reason>".
    static std::optional<InputScript> parse(std::string_view text, std::string_view source, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);
    std::string toText() const;
    bool save(const std::string& path, std::string& error) const;

    // Events ordered by frame, keeping the written order within a frame.
    void sortByFrame();
};

// Plays an InputScript into the engine's Input: each frame's input events
// are fed just before the Input applies them, and its calls are made then
// (before the frame's fixed steps and onFrame); the controller's events go
// to the PadInput, which applies them in the same frame.
class ScriptedInput : public EngineSystem, private InputFeeder {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    // Finds the engine's Input (add the Input first).
    ScriptedInput(Engine& engine, InputScript script);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // The last frame holding an event (0 for an empty script).
    uint64_t lastFrame() const;
    bool finished() const { return next_ >= script_.events.size(); }

private:
    void feed(Input& input, uint64_t frame) override;
    void runCall(const ScriptedCall& call, uint64_t frame);

    Engine& engine_;
    Input* input_ = nullptr;
    std::weak_ptr<void> inputAlive_;
    InputScript script_;
    size_t next_ = 0;
};

}  // namespace platform
