// Touches, keys, mouse and named buttons as the game's input code reads them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Feeds raw events to the engine's Input and checks what polling returns once frames have been
// stepped. Tests queue presses, moves and releases between steps, a step takes them in, and the
// state read afterwards belongs to that frame. Where the view from inside a frame matters, a
// TouchWatcher component polls the touches and stores a TouchSeen for each; the other tests ask
// the fixture's input directly after the step. The order feed, step, read has to be kept, because
// fed events show up in the frame stepped next.
struct TouchSeen {
    uint64_t frame;
    int finger;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
    // Compares field by field, frame and delta included, so a whole history can be checked against
    // a list in one EXPECT_EQ.
    bool operator==(const TouchSeen&) const = default;
};

// Notes every touch it sees in onFrame, as a game component polls them.
class TouchWatcher : public Component {
public:
    // Ordered by frame, then by the order touches() gives. A frame without touches adds nothing,
    // so a touch that has gone shows as a missing entry.
    std::vector<TouchSeen> seen;
    void onFrame() override {
        const Input& in = engine().system<Input>();
        for (const Touch& t : in.touches())
            seen.push_back({time().frameCount(), t.fingerId, t.phase, t.position, t.deltaPosition});
    }
};

struct InputFixture : ::testing::Test {
    // Has to stand before input: members are initialised in declaration order, and input is a
    // reference taken from this engine.
    testsupport::TestEngine engine{{.screen = {800, 600}}};
    Input& input = engine.input();
};

TEST_F(InputFixture, ATouchMovesThroughItsPhasesAcrossFrames) {
    auto* watcher = engine.createObject("watcher").addComponent<TouchWatcher>();
    // Fed before the first step, so frame 1 is the one that sees Began. Two steps follow each
    // event to show that its phase lasts one frame and then gives way.
    input.pressTouch(3, {10, 20});
    engine.step(1.f / 60);
    engine.step(1.f / 60);
    // The delta is the change since the last frame, (15, 22) - (10, 20) = (5, 2), and falls back
    // to zero in frame 4 while the position stays.
    input.moveTouch(3, {15, 22});
    engine.step(1.f / 60);
    engine.step(1.f / 60);
    input.releaseTouch(3);
    engine.step(1.f / 60);
    engine.step(1.f / 60);
    // Six frames ran but only five have a row: the touch is still listed in the frame that reports
    // Ended and is gone in frame 6.
    const std::vector<TouchSeen> expected = {
        {1, 3, TouchPhase::Began, {10, 20}, {0, 0}},
        {2, 3, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {3, 3, TouchPhase::Moved, {15, 22}, {5, 2}},
        {4, 3, TouchPhase::Stationary, {15, 22}, {0, 0}},
        {5, 3, TouchPhase::Ended, {15, 22}, {0, 0}},
    };
    EXPECT_EQ(watcher->seen, expected);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, APressAndLiftBetweenTwoFramesIsSeenAsBeganThenEnded) {
    auto* watcher = engine.createObject("watcher").addComponent<TouchWatcher>();
    // Three events in one gap are spread over two frames. The move is folded into the Began of
    // frame 1, while the release is held back to frame 2, so a game that polls once per frame
    // can't miss the tap.
    input.pressTouch(0, {1, 1});
    input.moveTouch(0, {4, 5});
    input.releaseTouch(0);
    engine.runFrames(3);
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(watcher->seen.size(), 2u);
    EXPECT_EQ(watcher->seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(watcher->seen[0].position, Vec2(4, 5));  // where the finger was when the frame began
    EXPECT_EQ(watcher->seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(watcher->seen[1].frame, 2u);
}

TEST_F(InputFixture, SeveralFingersAtOnceKeepTheirOwnPhases) {
    input.pressTouch(0, {100, 100});
    engine.step(1.f / 60);
    // Finger 0 has already had its Began frame, so this one step must give Moved to finger 0, with
    // delta 120 - 100 = 20, and Began to finger 1.
    input.pressTouch(1, {500, 300});
    input.moveTouch(0, {120, 100});
    engine.step(1.f / 60);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 0);  // in the order the fingers came down
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(20, 0));
    EXPECT_EQ(input.touch(1).fingerId, 1);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    // A canceled touch leaves the way a lifted one does: still counted for the frame that reports
    // Canceled, removed by the step after.
    input.cancelTouch(0);
    engine.step(1.f / 60);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.findTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Stationary);
    engine.step(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    // touch() takes a position in the list and findTouch() a finger id. Finger 1 is still down but
    // has moved up to index 0, so index 1 is out of range.
    EXPECT_THROW(input.touch(1), std::out_of_range);
}

TEST_F(InputFixture, AFingerLiftedAndPressedAgainInOneGapComesBackAsANewTouch) {
    input.pressTouch(2, {10, 10});
    engine.step(1.f / 60);
    // One finger can't report Ended and Began in the same frame. The next step shows the end of
    // the old touch, and the new press waits for the step after that.
    input.releaseTouch(2);
    input.pressTouch(2, {50, 50});
    engine.step(1.f / 60);
    EXPECT_EQ(input.findTouch(2)->phase, TouchPhase::Ended);
    engine.step(1.f / 60);
    ASSERT_NE(input.findTouch(2), nullptr);
    EXPECT_EQ(input.findTouch(2)->phase, TouchPhase::Began);
    EXPECT_EQ(input.findTouch(2)->position, Vec2(50, 50));
}

TEST_F(InputFixture, KeysAreDownForOneFrameHeldThenUp) {
    input.pressKey("W");  // names are case-insensitive
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getKeyDown("w"));
    EXPECT_TRUE(input.getKey("w"));
    EXPECT_TRUE(input.anyKey());
    EXPECT_TRUE(input.anyKeyDown());
    // The Down and Up queries are true for a single frame, while getKey holds from the press until
    // the release is taken in.
    engine.step(1.f / 60);
    EXPECT_FALSE(input.getKeyDown("w"));
    EXPECT_TRUE(input.getKey("w"));
    EXPECT_FALSE(input.anyKeyDown());
    input.releaseKey("w");
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getKeyUp("w"));
    EXPECT_FALSE(input.getKey("w"));
    EXPECT_FALSE(input.anyKey());
    engine.step(1.f / 60);
    EXPECT_FALSE(input.getKeyUp("w"));
}

TEST_F(InputFixture, AKeyTappedBetweenFramesIsDownThenUp) {
    input.pressKey("space");
    // As with touches, the release waits one frame so that the press can be seen. Jump follows
    // along because the space key is bound to it from the start.
    input.releaseKey("space");
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getKeyDown("space"));
    EXPECT_TRUE(input.getButtonDown("Jump"));
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getKeyUp("space"));
    EXPECT_TRUE(input.getButtonUp("Jump"));
    EXPECT_FALSE(input.getButton("Jump"));
}

TEST_F(InputFixture, NamedButtonsFollowTheirBoundKeys) {
    // Mouse buttons can drive named buttons just as keys do; Fire1 answers to button 0 without any
    // setup here.
    input.pressMouseButton(0);
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getButton("Fire1"));
    EXPECT_TRUE(input.getButtonDown("Fire1"));
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_FALSE(input.getButton("Jump"));

    // Bindings may be changed while the engine runs, and the next step already goes by the new
    // key.
    input.bindings().setButton({"Jump", {"j"}});
    input.pressKey("j");
    engine.step(1.f / 60);
    EXPECT_TRUE(input.getButton("Jump"));
}

TEST_F(InputFixture, KeyAxesEaseTowardsTheHeldDirectionAndSnapBack) {
    input.pressKey("d");
    // The raw axis jumps to 1 at once, while the eased one has covered 3 * 0.1 = 0.3 after this
    // step.
    engine.step(0.1f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5f);  // 3 units per second
    // Five more steps would bring 0.3 to 1.8, so this also checks that the axis stops at 1.
    engine.runFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.f);
    // Both changes are taken in by the same step. Easing straight from 1 would give 0.7; starting
    // again from 0 gives -0.3.
    input.releaseKey("d");
    input.pressKey("a");
    engine.step(0.1f);
    // Reversing snaps through 0 first.
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5f);
    input.releaseKey("a");
    input.pressKey("w");
    engine.step(0.1f);
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.f, 1e-5f);
    EXPECT_NEAR(input.getAxis("Vertical"), 0.3f, 1e-5f);
}

TEST_F(InputFixture, MouseAxesScaleTheMotionOfTheFrame) {
    // Sets a known starting point in a frame of its own, so that the motion checked below counts
    // from (100, 100).
    input.moveMouse({100, 100});
    engine.step(1.f / 60);
    // Moves within one gap add up: (30, -10) + (10, -10) = (40, -20). The axes then read a tenth
    // of that, 4 and -2.
    input.moveMouse({130, 90});
    input.moveMouse({140, 80});
    engine.step(1.f / 60);
    EXPECT_EQ(input.mousePosition(), Vec2(140, 80));
    EXPECT_EQ(input.mouseMotion(), Vec2(40, -20));
    EXPECT_NEAR(input.getAxis("Mouse X"), 4.f, 1e-5f);
    EXPECT_NEAR(input.getAxis("Mouse Y"), -2.f, 1e-5f);
    engine.step(1.f / 60);
    EXPECT_EQ(input.mouseMotion(), Vec2(0, 0));
    // A locked cursor reports motion without moving.
    input.moveMouse({140, 80}, {7, 3});
    // The wheel is scaled by a tenth as well: 2 becomes 0.2.
    input.scrollMouse({0, 2});
    engine.step(1.f / 60);
    EXPECT_EQ(input.mouseMotion(), Vec2(7, 3));
    EXPECT_NEAR(input.getAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
}

TEST_F(InputFixture, UnknownButtonsAndAxesReadAsIdleAndAreReportedOnce) {
    // Three reads but two log lines: the second query for the same unknown button stays silent,
    // even though it goes through another method.
    LogCapture log;
    EXPECT_FALSE(input.getButton("Crouch"));
    EXPECT_FALSE(input.getButtonDown("Crouch"));
    EXPECT_EQ(input.getAxis("Throttle"), 0.f);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("\"Crouch\""));
    EXPECT_TRUE(log.contains("\"Throttle\""));
}

TEST_F(InputFixture, TheLeftMouseButtonIsTouchZero) {
    // Moved before the press, so the touch begins under the cursor.
    input.moveMouse({200, 150});
    input.pressMouseButton(0);
    engine.step(1.f / 60);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, Input::kMouseFinger);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, Vec2(200, 150));
    input.moveMouse({210, 150});
    engine.step(1.f / 60);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).position, Vec2(210, 150));
    input.releaseMouseButton(0);
    engine.step(1.f / 60);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);

    // Switched off once the touch has ended. The button itself still reads as held; it just no
    // longer makes a touch.
    input.setMouseActsAsTouch(false);
    input.pressMouseButton(0);
    engine.runFrames(2);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.getMouseButton(0));
}

TEST_F(InputFixture, ASecondBeginFrameInTheSameEngineFrameChangesNothing) {
    input.pressTouch(0, {5, 5});
    engine.step(1.f / 60);
    // If this call advanced the state again, the touch would already have turned Stationary.
    input.beginFrame();  // a system that needed the touches early
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
}

TEST_F(InputFixture, RecordingKeepsEveryEventWithTheFrameItWasAppliedIn) {
    input.setRecording(true);
    // An empty frame first, so the events fed after it must be stamped 2, the frame that takes
    // them in, and not 1, the frame they were fed after.
    engine.step(1.f / 60);
    input.pressTouch(1, {3, 4});
    input.pressKey("Escape");
    engine.step(1.f / 60);
    input.releaseTouch(1);
    engine.step(1.f / 60);
    const std::vector<RecordedEvent> expected = {
        {2, InputEvent::touchDown(1, {3, 4})},
        {2, InputEvent::keyDown("escape")},
        {3, InputEvent::touchUp(1)},
    };
    ASSERT_EQ(input.recorded().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(input.recorded()[i].frame, expected[i].frame) << i;
        EXPECT_EQ(input.recorded()[i].event, expected[i].event) << i;
    }
}

}  // namespace
