// The controller's state as the game reads it: sticks with their dead zone,
// triggers that press like buttons, the table of what each button does, and
// controllers that come and go.
#include <gtest/gtest.h>

#include "platform/input/PadInput.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Feeds controller values to PadInput and checks what the game reads back a frame later. Tests
// connect a pad by id, set its axes or press its buttons, then call frame() so that the waiting
// values take effect; a read before that still gives the old state. The queries take no pad id, so
// with two controllers connected the tests also settle whose sticks are read.
struct PadInputState : ::testing::Test {
    testsupport::TestEngine engine;
    PadInput& pad = engine.system<PadInput>();
    void frame() { engine.frames(1); }
};

TEST_F(PadInputState, TheStickIgnoresItsCentreAndStillReachesOneAtItsEdge) {
    struct Case {
        Vec2 raw;
        Vec2 expected;
    };
    // Dead zone 0.2: 0.6 is half way from its edge to full travel.
    const Case cases[] = {{{0.15f, 0.f}, {0.f, 0.f}}, {{0.1f, -0.1f}, {0.f, 0.f}}, {{0.6f, 0.f}, {0.5f, 0.f}},
                          {{0.f, -1.f}, {0.f, -1.f}}, {{1.f, 1.f}, {0.70710678f, 0.70710678f}}};
    pad.connect(1);
    // The cases share one pad, so both axes are set every time to clear what the last case left.
    // The stick is treated as a vector: 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, and (1, 1), with
    // length 1.41, is cut to length 1, or 0.7071 on each axis.
    for (const Case& c : cases) {
        pad.setAxis(1, PadAxis::LeftX, c.raw.x);
        pad.setAxis(1, PadAxis::LeftY, c.raw.y);
        frame();
        EXPECT_NEAR(pad.leftStick().x, c.expected.x, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(pad.leftStick().y, c.expected.y, 1e-4f) << c.raw.x << "," << c.raw.y;
        EXPECT_EQ(pad.rightStick(), Vec2{}) << "the other stick stays put";
    }
}

TEST_F(PadInputState, ATriggerPastHalfPullIsPressedForOneFrameThenHeldUntilItComesBack) {
    pad.connect(1);
    pad.setAxis(1, PadAxis::RightTrigger, 0.4f);
    frame();
    EXPECT_FALSE(pad.getAction(PadAction::Fire));
    // Goes past half, and from there the trigger behaves like a button: Down for one frame, then
    // held. Fire is bound to it without any setup here.
    pad.setAxis(1, PadAxis::RightTrigger, 0.9f);
    frame();
    EXPECT_TRUE(pad.getActionDown(PadAction::Fire));
    EXPECT_TRUE(pad.anyButtonDown());
    frame();
    EXPECT_TRUE(pad.getAction(PadAction::Fire));
    EXPECT_FALSE(pad.getActionDown(PadAction::Fire));
    pad.setAxis(1, PadAxis::RightTrigger, 0.1f);
    frame();
    EXPECT_TRUE(pad.getActionUp(PadAction::Fire));
    EXPECT_FALSE(pad.getAction(PadAction::Fire));
}

TEST_F(PadInputState, RebindingAnActionMovesItToTheNewButtonOnly) {
    PadBindings standard = PadBindings::standard();
    EXPECT_EQ(standard.buttonFor(PadAction::Reload), PadButton::X);
    EXPECT_EQ(standard.buttonFor(PadAction::Grenade), PadButton::B);
    EXPECT_EQ(standard.buttonFor(PadAction::SwitchWeapon), PadButton::Y);
    EXPECT_EQ(standard.buttonFor(PadAction::Pause), PadButton::Start);
    // Changes this pad's own table; the standard one checked above is a separate copy.
    pad.bindings().bind(PadAction::Reload, PadButton::DpadDown);
    pad.connect(1);
    pad.pressButton(1, PadButton::X);
    frame();
    EXPECT_FALSE(pad.getActionDown(PadAction::Reload));
    pad.pressButton(1, PadButton::DpadDown);
    frame();
    EXPECT_TRUE(pad.getActionDown(PadAction::Reload));
    // Binding replaces the action's entry and adds no second one, so the table keeps its size.
    EXPECT_EQ(pad.bindings().entries().size(), PadBindings::standard().entries().size());
}

TEST_F(PadInputState, APulledOutControllerLetsGoOfWhatItHeldAndTheOtherSpeaks) {
    pad.connect(1);
    pad.connect(2);
    pad.setAxis(2, PadAxis::LeftX, -0.8f);
    pad.setAxis(1, PadAxis::RightX, 1.f);  // pad 1 moved last: its sticks count
    pad.pressButton(1, PadButton::A);
    frame();
    EXPECT_EQ(pad.padCount(), 2);
    EXPECT_GT(pad.rightStick().x, 0.99f);
    // Pad 2 is still pushed to -0.8, but the sticks come from one pad at a time and are not mixed.
    EXPECT_EQ(pad.leftStick().x, 0.f);
    EXPECT_TRUE(pad.getButton(PadButton::A));
    // The held A is reported as released, so the game isn't left with a stuck button. The sticks
    // pass to pad 2 without new input from it: -(0.8 - 0.2) / 0.8 = -0.75, hence the limit of
    // -0.7.
    pad.disconnect(1);
    frame();
    EXPECT_EQ(pad.padCount(), 1);
    EXPECT_TRUE(pad.getButtonUp(PadButton::A));
    EXPECT_EQ(pad.rightStick(), Vec2{});
    EXPECT_LT(pad.leftStick().x, -0.7f);
    pad.disconnect(2);
    frame();
    EXPECT_FALSE(pad.connected());
    EXPECT_EQ(pad.leftStick(), Vec2{});
}

TEST_F(PadInputState, ValuesFedMidFrameWaitForTheNextFrame) {
    pad.connect(1);
    // Takes in the connection first, so that the press below is the only thing waiting.
    frame();
    pad.pressButton(1, PadButton::Start);
    EXPECT_FALSE(pad.getButton(PadButton::Start));
    pad.beginFrame();  // a second call in the same frame changes nothing
    EXPECT_FALSE(pad.getButton(PadButton::Start));
    frame();
    EXPECT_TRUE(pad.getButtonDown(PadButton::Start));
}

}  // namespace
