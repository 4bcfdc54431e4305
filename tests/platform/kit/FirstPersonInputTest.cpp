// The keyboard-and-mouse path: keys and mouse steer the controller and send
// the gun handle its named operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RigScene.h"
#include "platform/core/Registry.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/services/Services.h"

namespace kit_test {
namespace {

// Stands in for the game's gun handle: notes every command it is sent.
class HandleProbe : public Component {
public:
    // Commands in the order they arrive, each with its arguments written into the text, so a test
    // can compare names, values, order and repeats in one go.
    std::vector<std::string> calls;
    void Shoot() { calls.push_back("Shoot"); }
    void Zoom() { calls.push_back("Zoom"); }
    void Reload() { calls.push_back("Reload"); }
    void ZoomAdjust(int delta) { calls.push_back("ZoomAdjust " + std::to_string(delta)); }
    void HoldBreath(int noiseMult) { calls.push_back("HoldBreath " + std::to_string(noiseMult)); }
    void SwitchGunFtn() { calls.push_back("SwitchGunFtn"); }
    void SelectGun(int index) { calls.push_back("SelectGun " + std::to_string(index)); }
    // The casts drop the fraction, so a step of {-1, 0} is logged as "OffsetAdjust -1 0" and not
    // with a float's decimals.
    void OffsetAdjust(Vec2 d) {
        calls.push_back("OffsetAdjust " + std::to_string(int(d.x)) + " " + std::to_string(int(d.y)));
    }
    // Commands reach the probe by these names, so each one has to match the name the input
    // component sends.
    static void operations(Operations& ops) {
        ops.add("Shoot", &HandleProbe::Shoot);
        ops.add("Zoom", &HandleProbe::Zoom);
        ops.add("Reload", &HandleProbe::Reload);
        ops.add("ZoomAdjust", &HandleProbe::ZoomAdjust);
        ops.add("HoldBreath", &HandleProbe::HoldBreath);
        ops.add("OffsetAdjust", &HandleProbe::OffsetAdjust);
        ops.add("SwitchGunFtn", &HandleProbe::SwitchGunFtn);
        ops.add("SelectGun", &HandleProbe::SelectGun);
    }
};

// A rig that carries both the probe and the input component. With look smoothing off, a mouse move
// shows in full in yaw and pitch after one frame, which lets the tests compare exact angles.
struct KeyboardTest : RigScene {
    HandleProbe* handle = nullptr;
    FirstPersonInput* keys = nullptr;
    KeyboardTest() {
        buildRig();
        handle = rig->addComponent<HandleProbe>();
        keys = rig->addComponent<FirstPersonInput>();
        fps->lookSmoothing = 0;
    }
    // Runs `n` frames and returns only what was sent during them. The log is cleared first, and
    // the result is a copy that later calls leave alone.
    std::vector<std::string> callsDuring(int n) {
        handle->calls.clear();
        frames(n);
        return handle->calls;
    }
};

// The fixture never sets the controller, so the component must have looked it up itself.
TEST_F(KeyboardTest, FindsItsControllerOnItsOwnObject) { EXPECT_EQ(keys->controller.get(), fps); }

TEST_F(KeyboardTest, MoveKeysWalkTheRig) {
    input.pressKey("w");
    frames(60);
    input.releaseKey("w");
    EXPECT_GT(rig->transform().position().z, 1.f) << "w walks forward";
    EXPECT_NEAR(rig->transform().position().x, 0.f, 1e-4f);
    frames(60);
    input.pressKey("d");
    frames(60);
    input.releaseKey("d");
    EXPECT_GT(rig->transform().position().x, 1.f) << "d steps right";
}

TEST_F(KeyboardTest, AFreeMouseLooksOnlyWhileTheLookButtonIsHeld) {
    // Gives the mouse a known starting point, so the next move is exactly 40 px.
    input.moveMouse({400, 300});
    frames(1);
    input.moveMouse({440, 300});
    frames(1);
    EXPECT_FLOAT_EQ(fps->yaw(), 0.f) << "a free mouse works the on-screen controls";

    input.pressMouseButton(2);
    frames(1);
    input.moveMouse({480, 300});  // 40 px right
    frames(1);
    EXPECT_NEAR(fps->yaw(), 40.f * keys->mouseSensitivity * fps->sensitivityX, 1e-3f);
    input.moveMouse({480, 320});  // 20 px up the screen
    frames(1);
    EXPECT_NEAR(fps->pitch(), 20.f * keys->mouseSensitivity * fps->sensitivityY, 1e-3f);

    keys->lookKey = "";  // always look
    input.releaseMouseButton(2);
    frames(1);
    input.moveMouse({470, 320});
    frames(1);
    // Yaw is a running total: 40 px right earlier, now 10 px back to the left, leaves 30.
    EXPECT_NEAR(fps->yaw(), 30.f * keys->mouseSensitivity * fps->sensitivityX, 1e-3f);
}

TEST_F(KeyboardTest, ALockedPointerLooksWithoutAButtonScaledAndInvertedAsSet) {
    engine.addSystem<Services>(engine).app().setCursorLocked(true);
    const float perPixel = keys->mouseSensitivity;
    // Returns the change in yaw and pitch, since both carry over from one call to the next. The
    // pointer position is the same in each call, so the turn has to come from `motion`.
    auto turnBy = [&](Vec2 motion) {
        const float yaw = fps->yaw(), pitch = fps->pitch();
        input.moveMouse({400, 300}, motion);
        frames(1);
        return Vec2{fps->yaw() - yaw, fps->pitch() - pitch};
    };
    Vec2 turn = turnBy({40, 10});  // 40 px right, 10 px up
    EXPECT_NEAR(turn.x, 40.f * perPixel * fps->sensitivityX, 1e-3f);
    EXPECT_NEAR(turn.y, 10.f * perPixel * fps->sensitivityY, 1e-3f);

    // The scale acts on both axes, the inversion on pitch alone: 40 px counts as 80, and 10 px up
    // counts as -20.
    keys->lookScale = 2.f;
    keys->invertY = true;
    turn = turnBy({40, 10});
    EXPECT_NEAR(turn.x, 80.f * perPixel * fps->sensitivityX, 1e-3f) << "twice the turn";
    EXPECT_NEAR(turn.y, -20.f * perPixel * fps->sensitivityY, 1e-3f) << "the push up looks down";

    // The pointer is still locked here, but no look button is down, so the same motion must no
    // longer turn the view.
    keys->lookWhileLocked = false;
    turn = turnBy({40, 10});
    EXPECT_NEAR(turn.x, 0.f, 1e-4f) << "without the look button";
}

TEST_F(KeyboardTest, NothingIsSentWhileGameTimeStandsStill) {
    engine.time().setTimeScale(0);
    input.pressMouseButton(0);
    input.pressKey("r");
    EXPECT_TRUE(callsDuring(3).empty());
    engine.time().setTimeScale(1);
    // The fire button is still held and shoots again. The press of r fell in the frozen frames and
    // is not made up for later, so no Reload follows.
    EXPECT_EQ(callsDuring(1), std::vector<std::string>{"Shoot"});
}

// Fire follows the held state of the button, unlike the commands that are sent once per press.
TEST_F(KeyboardTest, TheFireButtonShootsEveryFrameItIsHeld) {
    input.pressMouseButton(0);
    EXPECT_EQ(callsDuring(3), (std::vector<std::string>{"Shoot", "Shoot", "Shoot"}));
    input.releaseMouseButton(0);
    EXPECT_TRUE(callsDuring(2).empty());
}

TEST_F(KeyboardTest, EachKeyPressSendsItsCommandOnce) {
    struct Case {
        std::string key;
        std::string call;
    };
    // Number keys count from one and gun indexes from zero, so "3" selects gun 2. The offset keys
    // step x with j and l, and y with k and i.
    const Case cases[] = {
        {"z", "Zoom"},
        {"r", "Reload"},
        {"q", "SwitchGunFtn"},
        {"3", "SelectGun 2"},
        {"j", "OffsetAdjust -1 0"},
        {"l", "OffsetAdjust 1 0"},
        {"i", "OffsetAdjust 0 1"},
        {"k", "OffsetAdjust 0 -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        input.pressKey(c.key);
        EXPECT_EQ(callsDuring(3), std::vector<std::string>{c.call}) << "held for three frames";
        input.releaseKey(c.key);
        // This frame also lets the release register before the next key goes down.
        EXPECT_TRUE(callsDuring(1).empty());
    }
}

TEST_F(KeyboardTest, TheWheelStepsTheZoom) {
    input.scrollMouse({0, 1});
    EXPECT_EQ(callsDuring(1), std::vector<std::string>{"ZoomAdjust 1"});
    // Only the direction of the scroll counts: three notches down in one frame still make a single
    // step of -1.
    input.scrollMouse({0, -3});
    EXPECT_EQ(callsDuring(1), std::vector<std::string>{"ZoomAdjust -1"});
    EXPECT_TRUE(callsDuring(1).empty());
}

// The command goes out when the key changes, not on each frame it is held: 0 on the press, 1 on
// the release.
TEST_F(KeyboardTest, HoldingBreathStillsTheAimUntilTheKeyIsLetGo) {
    input.pressKey("left shift");
    EXPECT_EQ(callsDuring(3), std::vector<std::string>{"HoldBreath 0"});
    input.releaseKey("left shift");
    EXPECT_EQ(callsDuring(1), std::vector<std::string>{"HoldBreath 1"});
}

TEST_F(KeyboardTest, BindingsAreSettings) {
    keys->fireKey = "left ctrl";
    keys->zoomKey = "x";
    input.pressKey("left ctrl");
    input.pressKey("x");
    // The lists are compared in order, so within one frame Shoot has to come before Zoom.
    EXPECT_EQ(callsDuring(1), (std::vector<std::string>{"Shoot", "Zoom"}));
}

TEST_F(KeyboardTest, SendsToTheAuthoredGunHandleObject) {
    // The rig keeps its own probe, which would show a command sent to the wrong object.
    auto* elsewhere = object("Weapons").addComponent<HandleProbe>();
    keys->gunHandle = &elsewhere->object();
    input.pressKey("r");
    frames(1);
    EXPECT_EQ(elsewhere->calls, std::vector<std::string>{"Reload"});
    EXPECT_TRUE(handle->calls.empty());

    engine.destroy(&elsewhere->object());
    frames(1);
    // The key must be seen as up for a frame. If it stayed down, the next press would not be a new
    // one, and the empty log would prove nothing.
    input.releaseKey("r");
    frames(1);
    input.pressKey("r");
    frames(1);
    EXPECT_TRUE(handle->calls.empty()) << "a handle that has gone is not replaced by the rig";
}

TEST_F(KeyboardTest, ADisabledInputSendsNothingAndLeavesThePlayerStill) {
    keys->setEnabled(false);  // a dialog is open
    input.pressKey("w");
    input.pressMouseButton(0);
    // This call also runs the 30 frames in which a working w key would have moved the rig.
    EXPECT_TRUE(callsDuring(30).empty());
    EXPECT_NEAR(rig->transform().position().z, 0.f, 1e-5f);
}

}  // namespace
}  // namespace kit_test
