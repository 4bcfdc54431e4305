// Scripted input: the text form, and playing a script into a running engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PadInput.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// What a frame looked like to the game: touches and keys.
class FrameNotes : public Component {
public:
    // One line of text per observation, such as "2 touch 0 Began 100,200", so a whole session can
    // be compared as a list.
    std::vector<std::string> notes;
    // Notes touches first, then shift, then the right button, which fixes the order of lines
    // within a frame. Coordinates are cut to whole numbers, so a difference of less than a pixel
    // may not show in the notes.
    void onFrame() override {
        const Input& in = engine().system<Input>();
        for (const Touch& t : in.touches())
            notes.push_back(std::to_string(time().frameCount()) + " touch " + std::to_string(t.fingerId) + " " +
                            touchPhaseName(t.phase) + " " + std::to_string(int(t.position.x)) + "," +
                            std::to_string(int(t.position.y)));
        if (in.getKeyDown("left shift")) notes.push_back(std::to_string(time().frameCount()) + " shift down");
        if (in.getMouseButtonUp(1)) notes.push_back(std::to_string(time().frameCount()) + " right up");
    }
};

// The target of scripted calls. It keeps what it was called with, and when, so a test can tell
// which of several components was reached.
class LevelDoor : public Component {
public:
    std::vector<std::string> opened;
    int pauses = 0;
    // Frames count from 1, so 0 means that OpenLevel has not run.
    uint64_t openedInFrame = 0;
    void OpenLevel(std::string name) {
        opened.push_back(name);
        openedInFrame = time().frameCount();
    }
    void PauseGame() { ++pauses; }
    // Ties the names a script uses to member functions. A call finds its operation by the name
    // given here, and the operation may take an argument or none.
    static void operations(Operations& ops) {
        ops.add("OpenLevel", &LevelDoor::OpenLevel);
        ops.add("PauseGame", &LevelDoor::PauseGame);
    }
};

// Offers no operations, so a call has to look past it, or fail if the object has nothing else.
class Bystander : public Component {};

// Covers the touch, key, mouse and call events and each kind of call argument. It also holds a
// comment line, a comment after an event, an empty line, quoted words and escaped quotes.
const char* kEveryKind =
    "# a short session\n"
    "1 touch-down 0 100 200\n"
    "2 touch-move 0 110.5 200\n"
    "3 touch-up 0\n"
    "3 touch-down 1 5 5   # second finger\n"
    "4 touch-cancel 1\n"
    "\n"
    "5 key-down \"left shift\"\n"
    "6 key-up \"left shift\"\n"
    "7 mouse-move 40 50\n"
    "7 mouse-move 41 52 9 9\n"
    "8 mouse-down 1\n"
    "9 mouse-up 1\n"
    "9 mouse-wheel 0 -1\n"
    "10 call \"Level Door\" OpenLevel text \"Mission1 \\\"Level\\\" 2\"\n"
    "10 call Door PauseGame\n"
    "11 call Door SetCount int 4\n"
    "11 call Door SetSpeed float 2.5\n"
    "11 call Door SetFlag bool true\n"
    "11 call Door Nudge vec2 1.5 -2\n";

TEST(InputScriptText, ReadsEveryKindOfEvent) {
    std::string error;
    auto script = InputScript::parse(kEveryKind, "session.txt", error);
    ASSERT_TRUE(script) << error;
    // Twenty lines give 18 events: the comment line and the empty line add none.
    ASSERT_EQ(script->events.size(), 18u);
    const auto& e = script->events;
    EXPECT_EQ(e[0].input, InputEvent::touchDown(0, {100, 200}));
    EXPECT_EQ(e[1].input, InputEvent::touchMove(0, {110.5f, 200}));
    // Two events share frame 3, and they stay in the order they were written.
    EXPECT_EQ(e[3].frame, 3u);
    EXPECT_EQ(e[4].input, InputEvent::touchCancel(1));
    EXPECT_EQ(e[5].input, InputEvent::keyDown("left shift"));
    EXPECT_EQ(e[7].input, InputEvent::mouseMove({40, 50}, {40, 50}));  // motion defaults to the change
    // Without the last two values the motion would be (1, 2), the change from (40, 50). Values
    // given in the script take precedence.
    EXPECT_EQ(e[8].input, InputEvent::mouseMove({41, 52}, {9, 9}));
    EXPECT_EQ(e[11].input, InputEvent::mouseWheel({0, -1}));
    // call is set for "call" lines and must be checked before it is dereferenced below.
    ASSERT_TRUE(e[12].call);
    EXPECT_EQ(e[12].call->object, "Level Door");
    EXPECT_EQ(e[12].call->operation, "OpenLevel");
    EXPECT_EQ(e[12].call->argument.kind, OpArg::Kind::Text);
    // In the script text the inner quotes are written as \" and come back as plain quotes, so they
    // don't end the word.
    EXPECT_EQ(e[12].call->argument.text, "Mission1 \"Level\" 2");
    EXPECT_EQ(e[13].call->argument.kind, OpArg::Kind::None);
    EXPECT_EQ(e[14].call->argument.kind, OpArg::Kind::Int);
    // Int and float arguments share the number field; kind tells them apart.
    EXPECT_EQ(e[14].call->argument.number, 4);
    EXPECT_EQ(e[15].call->argument.kind, OpArg::Kind::Float);
    EXPECT_FLOAT_EQ(static_cast<float>(e[15].call->argument.number), 2.5f);
    EXPECT_EQ(e[16].call->argument.kind, OpArg::Kind::Bool);
    EXPECT_TRUE(e[16].call->argument.flag);
    EXPECT_EQ(e[17].call->argument.kind, OpArg::Kind::Vector2);
    EXPECT_EQ(e[17].call->argument.vector, (Vec2{1.5f, -2}));
}

TEST(InputScriptText, WritingAndReadingBackGivesTheSameScript) {
    std::string error;
    auto script = InputScript::parse(kEveryKind, "session.txt", error);
    ASSERT_TRUE(script) << error;
    // A name that is hard to write: unquoted, its # would start a comment, and the backslash has
    // to be escaped to come back as one character.
    script->add(12, InputEvent::keyDown("#hash\\back"));
    // Values that a fixed number of decimals would spoil: 1e-7 would turn into 0 with six places.
    // The text has to hold enough digits to give back the same float.
    script->add(12, InputEvent::touchMove(7, {0.1f, 1e-7f}));
    const std::string text = script->toText();
    auto again = InputScript::parse(text, "written", error);
    ASSERT_TRUE(again) << error << "\n" << text;
    ASSERT_EQ(again->events.size(), script->events.size());
    for (size_t i = 0; i < script->events.size(); ++i) {
        const auto& a = script->events[i];
        const auto& b = again->events[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.call.has_value(), b.call.has_value()) << i;
        // A scripted call is compared through its object, operation and argument, other events
        // through their input.
        if (a.call) {
            EXPECT_EQ(a.call->object, b.call->object) << i;
            EXPECT_EQ(a.call->operation, b.call->operation) << i;
            EXPECT_EQ(a.call->argument.kind, b.call->argument.kind) << i;
            EXPECT_EQ(a.call->argument.text, b.call->argument.text) << i;
            EXPECT_EQ(a.call->argument.number, b.call->argument.number) << i;
        } else {
            EXPECT_EQ(a.input, b.input) << i << ": " << text;
        }
    }
}

TEST(InputScriptText, ABadLineIsReportedWithSourceLineAndReason) {
    struct Case {
        const char* text;
        // The beginning of the message: source name, line, then reason. The check is for a prefix,
        // so the message may go on after it.
        const char* expected;
    };
    const Case cases[] = {
        {"1 touch-down 0 100\n", "play.txt:1: \"touch-down\" takes 3 values, found 2"},
        {"\n\n0 touch-up 0\n", "play.txt:3: frame \"0\" is not a frame number"},
        {"x touch-up 0\n", "play.txt:1: frame \"x\" is not a frame number"},
        {"1 touch-up zero\n", "play.txt:1: finger \"zero\" is not a whole number"},
        {"1 touch-move 0 1 y\n", "play.txt:1: y \"y\" is not a number"},
        {"2 jump\n", "play.txt:1: unknown event \"jump\""},
        {"2 key-down \"left shift\n", "play.txt:1: unterminated quoted word"},
        {"2 call Door\n", "play.txt:1: \"call\" takes <object> <operation>"},
        {"2 call Door Open list 3\n", "play.txt:1: unknown argument kind \"list\""},
        {"2 call Door Open bool yes\n", "play.txt:1: \"yes\" is not true or false"},
        {"2 call Door Nudge vec2 1\n", "play.txt:1: a vec2 argument is written as vec2 <x> <y>"},
        {"2 mouse-move 1 2 3\n", "play.txt:1: \"mouse-move\" takes <x> <y> [<dx> <dy>]"},
        {"2 pad-down 0 z\n", "play.txt:1: unknown controller button \"z\""},
        {"2 pad-axis 0 \"left z\" 1\n", "play.txt:1: unknown controller axis \"left z\""},
        {"2 pad-axis 0 \"left x\" 3\n", "play.txt:1: axis value \"3\" is not in -1..1"},
        {"2 pad-axis 0 \"left x\" nan\n", "play.txt:1: axis value \"nan\" is not in -1..1"},
        {"2 pad-connect\n", "play.txt:1: \"pad-connect\" takes 1 values, found 0"},
        {"2 pad-jump 0\n", "play.txt:1: unknown event \"pad-jump\""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left over from the case before can't satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, "play.txt", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(InputScriptText, FilesAreSavedAndLoaded) {
    // The process id in the name keeps test runs that go on at the same time from using each
    // other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("sniper-script-" + std::to_string(::getpid()) + ".txt")).string();
    InputScript s;
    s.add(4, InputEvent::touchDown(2, {9, 8}));
    s.recording.seed = 77;
    s.recording.fps = 30.f;
    // Holds spaces and a #, so it shows that a header value is kept whole and not cut off where a
    // comment would start.
    s.recording.scene = "Mission 1 # dawn";
    s.recording.version = "1.2.0";
    std::string error;
    ASSERT_TRUE(s.save(path, error)) << error;
    auto back = InputScript::load(path, error);
    // Done before the assertions, so a failing one leaves no file behind. It also sets up the end
    // of the test, where loading the same path must fail with the system's reason.
    std::remove(path.c_str());
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), 1u);
    EXPECT_EQ(back->events[0].frame, 4u);
    EXPECT_EQ(back->recording.seed, 77u);
    EXPECT_EQ(back->recording.fps, 30.f);
    EXPECT_EQ(back->recording.scene, "Mission 1 # dawn");
    EXPECT_EQ(back->recording.version, "1.2.0");
    EXPECT_FALSE(InputScript::load(path, error));
    EXPECT_EQ(error, path + ": cannot be read (No such file or directory)");
}

TEST(InputScriptText, ARecordingHeaderIsCheckedAndUnknownKeysAreSkipped) {
    std::string error;
    // A line starting with #! is read as a header although it begins like a comment. The unknown
    // key "weather" is passed over without an error, and a key that isn't given, such as scene,
    // stays unset.
    auto script = InputScript::parse("#! seed 5\n#! weather rain\n#! fps 50\n3 touch-up 1\n", "rec", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->recording.seed, 5u);
    EXPECT_EQ(script->recording.fps, 50.f);
    EXPECT_FALSE(script->recording.scene);
    // A known key is held to its range and form: a negative seed, a rate of zero, a word for a
    // number and a missing value each fail the whole parse.
    for (const char* bad : {"#! seed -3\n", "#! fps 0\n", "#! fps fast\n", "#! scene\n"}) {
        EXPECT_FALSE(InputScript::parse(bad, "rec", error)) << bad;
        EXPECT_EQ(error.rfind("rec:1: ", 0), 0u) << error;
    }
}

struct ScriptFixture : ::testing::Test {
    testsupport::TestEngine engine{{.screen = {800, 600}}};
    Input& input = engine.input();
};

TEST_F(ScriptFixture, EventsReachTheGameInTheFramesTheScriptNames) {
    std::string error;
    auto script = InputScript::parse(
        "2 touch-down 0 100 200\n"
        "3 touch-move 0 110 200\n"
        "4 touch-up 0\n"
        "4 key-down \"left shift\"\n"
        "5 mouse-down 1\n"
        "6 mouse-up 1\n",
        "t", error);
    ASSERT_TRUE(script) << error;
    // The script presses mouse button 1, which must not show up as a touch even with this on; the
    // expected list has touch lines for finger 0 from the touch events alone.
    input.setMouseActsAsTouch(true);
    // Added before the first frame runs, so the player is in place when frame 2 comes up.
    auto& player = engine.addSystem<ScriptedInput>(engine, *script);
    auto* notes = engine.createObject("notes").addComponent<FrameNotes>();
    // The script's last event is for frame 6, so after five frames the player still has something
    // to do, and after seven it is done.
    engine.runFrames(5);
    EXPECT_FALSE(player.finished());
    engine.runFrames(2);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.lastFrame(), 6u);
    // Frame 5 has no line because FrameNotes records the release of the right button and not its
    // press.
    const std::vector<std::string> expected = {
        "2 touch 0 Began 100,200", "3 touch 0 Moved 110,200", "4 touch 0 Ended 110,200",
        "4 shift down",            "6 right up",
    };
    EXPECT_EQ(notes->notes, expected);
}

TEST_F(ScriptFixture, ACallRunsOnTheFirstComponentOfTheObjectThatHasTheOperation) {
    auto& door = engine.createObject("Level Door");
    // Comes first on the object, so the search has to go on past a component that lacks the
    // operation.
    door.addComponent<Bystander>();
    auto* first = door.addComponent<LevelDoor>();
    // Has the operation too but must stay untouched: a call runs on one component, not on every
    // match.
    auto* second = door.addComponent<LevelDoor>();
    InputScript script;
    // Both calls are set for frame 3 and both must run; a frame is not limited to one.
    script.addCall(3, "Level Door", "OpenLevel", OpArg::of("Mission2Level1"));
    script.addCall(3, "Level Door", "PauseGame");
    engine.addSystem<ScriptedInput>(engine, script);
    engine.runFrames(4);
    EXPECT_EQ(first->opened, std::vector<std::string>{"Mission2Level1"});
    EXPECT_EQ(first->openedInFrame, 3u);
    EXPECT_EQ(first->pauses, 1);
    EXPECT_TRUE(second->opened.empty());
}

TEST_F(ScriptFixture, ACallToAMissingObjectOrOperationIsReported) {
    engine.createObject("Door").addComponent<Bystander>();
    auto& hidden = engine.createObject("Hidden");
    auto* hiddenDoor = hidden.addComponent<LevelDoor>();
    // This object has a component with the right operation, but calls look for active objects
    // only, so it is reported just like a name that doesn't exist.
    hidden.setActive(false);
    InputScript script;
    script.addCall(1, "Nowhere", "PauseGame");
    script.addCall(1, "Door", "PauseGame");
    script.addCall(1, "Hidden", "PauseGame");
    engine.addSystem<ScriptedInput>(engine, script);
    // Set up before the step, since the failed calls are logged while the frame runs.
    LogCapture log;
    engine.step(1.f / 60);
    EXPECT_TRUE(log.contains("scripted call at frame 1: no active object named \"Nowhere\""));
    EXPECT_TRUE(log.contains("no component of \"Door\" has the operation \"PauseGame\""));
    EXPECT_TRUE(log.contains("no active object named \"Hidden\""));
    EXPECT_EQ(hiddenDoor->pauses, 0);
}

// What a window session records plays back the same in a fresh engine.
TEST(ScriptReplay, ARecordingReplaysToTheSameTouches) {
    InputScript recordedScript;
    std::vector<std::string> live;
    {
        // Lives in its own block, so it is gone before the replay starts and no state can carry
        // over into the second engine.
        testsupport::TestEngine engine{{.screen = {800, 600}}};
        auto& input = engine.input();
        input.setRecording(true);
        auto* notes = engine.createObject("notes").addComponent<FrameNotes>();
        // An empty frame first puts the touches in frame 2. The replay then has to respect the
        // recorded frame numbers and can't simply start with the first event.
        engine.step(1.f / 60);
        input.pressTouch(4, {300, 300});
        input.pressTouch(5, {600, 100});
        engine.step(1.f / 60);
        input.moveTouch(4, {320, 310});
        input.releaseTouch(5);
        engine.step(1.f / 60);
        input.releaseTouch(4);
        engine.runFrames(2);
        // Copied out here because the notes belong to a component of an engine that ends with this
        // block.
        live = notes->notes;
        recordedScript = InputScript::fromRecording(input.recorded());
    }
    std::string error;
    // Goes through the text form on purpose, so the replay also depends on writing and parsing
    // losing nothing.
    auto script = InputScript::parse(recordedScript.toText(), "recording", error);
    ASSERT_TRUE(script) << error;
    testsupport::TestEngine engine{{.screen = {800, 600}}};
    engine.addSystem<ScriptedInput>(engine, *script);
    auto* notes = engine.createObject("notes").addComponent<FrameNotes>();
    engine.runFrames(5);
    EXPECT_EQ(notes->notes, live);
    // Two Began in frame 2, a Moved and an Ended in frame 3, and the last Ended in frame 4.
    // Without this count, two empty lists would pass as equal.
    EXPECT_EQ(live.size(), 5u);
}

// What the controller gave a frame: the stick and the buttons held.
class PadNotes : public Component {
public:
    // One line per frame, even with no controller connected, so the number of lines equals the
    // number of frames run.
    std::vector<std::string> notes;
    void onFrame() override {
        const PadInput& pad = engine().system<PadInput>();
        std::string note = std::to_string(time().frameCount()) + (pad.connected() ? " on" : " off");
        // to_string writes six decimals, so two runs count as the same if their sticks agree to
        // that many places.
        note += " stick " + std::to_string(pad.leftStick().x) + "," + std::to_string(pad.leftStick().y);
        // Count ends the list of buttons and is not a button itself. Going through them in order
        // gives held buttons the same order in every note.
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (pad.getButton(static_cast<PadButton>(b))) note += std::string(" ") + padButtonName(static_cast<PadButton>(b));
        notes.push_back(note);
    }
};

TEST(ScriptReplay, AControllerRecordingWrittenOutAndReadBackReplaysTheSameFrames) {
    InputScript recordedScript;
    std::vector<std::string> live;
    {
        testsupport::TestEngine engine{{.screen = {800, 600}}};
        auto& pad = engine.system<PadInput>();
        // Input and the controller record separately, so both have to be switched on before
        // anything is fed.
        engine.input().setRecording(true);
        pad.setRecording(true);
        auto* notes = engine.createObject("notes").addComponent<PadNotes>();
        pad.connect(2);
        engine.step(1.f / 60);
        pad.setAxis(2, PadAxis::LeftX, 0.75f);
        pad.pressButton(2, PadButton::DpadDown);
        pad.pressButton(2, PadButton::LeftShoulder);
        // A touch in the same frame as the controller events, so that the script has to be put
        // together from both recordings.
        engine.input().pressTouch(1, {20, 20});
        engine.step(1.f / 60);
        pad.releaseButton(2, PadButton::DpadDown);
        pad.setAxis(2, PadAxis::RightTrigger, 0.9f);
        engine.step(1.f / 60);
        pad.disconnect(2);
        engine.runFrames(2);
        live = notes->notes;
        // Joins the two recordings into one script, each event keeping its own frame.
        recordedScript = InputScript::fromRecording(engine.input().recorded(), pad.recorded());
    }
    const std::string text = recordedScript.toText();
    // The first 2 is the frame and the second the controller's id. Names with a space have to be
    // quoted to stay one word.
    EXPECT_NE(text.find("2 pad-down 2 \"dpad down\""), std::string::npos) << text;
    EXPECT_NE(text.find("2 pad-axis 2 \"left x\" 0.75"), std::string::npos) << text;
    std::string error;
    auto script = InputScript::parse(text, "recording", error);
    ASSERT_TRUE(script) << error;
    testsupport::TestEngine engine{{.screen = {800, 600}}};
    engine.addSystem<ScriptedInput>(engine, *script);
    auto* notes = engine.createObject("notes").addComponent<PadNotes>();
    engine.runFrames(5);
    EXPECT_EQ(notes->notes, live);
    // Guards the indexing below, where live[1] is frame 2 because frames count from 1.
    ASSERT_EQ(live.size(), 5u);
    EXPECT_NE(live[1].find("left shoulder"), std::string::npos) << live[1];
    // Pulled to 0.9, the trigger is listed among the held buttons although it was fed as an axis.
    EXPECT_NE(live[2].find("right trigger"), std::string::npos) << live[2];
    // The controller was pulled out after frame 3, so frame 4 is the first to report it as gone.
    EXPECT_NE(live[3].find(" off"), std::string::npos) << live[3];
}

}  // namespace
