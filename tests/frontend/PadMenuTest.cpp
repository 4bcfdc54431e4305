// The front end with a game controller in the hand: the d-pad and the left
// stick move a focus over the menus and the settings page, A presses what
// it is on, B goes back, and left / right step a setting.
#include "frontend/FrontEndSession.h"

#include "app/PauseKey.h"
#include "foundation/PauseStaticVar.h"
#include "foundation/PrefKeys.h"
#include "frontend/settings/SettingsPage.h"
#include "platform/input/PadInput.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/ui/UiSystem.h"

namespace frontend_test {
namespace {

// Plays the front end with a simulated controller and watches where the focus goes. A button press
// or stick flick is fed to the pad input, frames are stepped, and the navigation state then tells
// whether a focus is active and what it is on. The same focus covers scene buttons and the
// immediate-GUI settings page, while mouse and finger input hide it. The last two tests load
// levels, where a pause panel takes the focus and running play does not.
constexpr int kPad = 3;
const std::string kMenuPanel = "MenuCanvas/PanelMenu/";

class PadMenuTest : public FrontEndSession {
protected:
    void SetUp() override {
        boot("Menu");
        // The pad can be connected only after the boot, which creates the engine and its input
        // systems.
        pad().connect(kPad);
        frames(2);
    }
    PadInput& pad() { return engine().system<PadInput>(); }
    UiNavigation& focus() { return engine().system<UiSystem>().navigation(); }
    // Takes two frames, one held and one released, so that two presses in a row arrive as separate
    // ones.
    void press(PadButton b) {
        pad().pressButton(kPad, b);
        frames(1);
        pad().releaseButton(kPad, b);
        frames(1);
    }
    // A push of the left stick (x right, y up) and its return to the centre.
    void flick(Vec2 stick) {
        pad().setAxis(kPad, PadAxis::LeftX, stick.x);
        pad().setAxis(kPad, PadAxis::LeftY, stick.y);
        frames(1);
        // The stick has to be seen at the centre for a frame, or the next flick would run into
        // this one as a held stick.
        pad().setAxis(kPad, PadAxis::LeftX, 0);
        pad().setAxis(kPad, PadAxis::LeftY, 0);
        frames(1);
    }
    // Steps the focus `way` until it is on `name`; false after `tries` steps.
    bool stepTo(const std::string& name, PadButton way, int tries = 12) {
        // The name is tested before each press, so no press is made when the focus is already
        // there. The limit ends the search when the name is never reached.
        for (int i = 0; i < tries && focus().focusedName() != name; ++i) press(way);
        return focus().focusedName() == name;
    }
    int ringEdges() {
        int n = 0;
        // The comparison adds 0 or 1, which counts the drawn pieces of the focus frame; a visible
        // focus has four, one for each edge.
        for (const UiDrawCommand& c : engine().system<UiSystem>().drawList()) n += c.objectName == "focus";
        return n;
    }
    game::SettingsPage& settingsPage() {
        return *object("MenuCanvas/PanelSettings").getComponent<game::SettingsPage>();
    }
};

TEST_F(PadMenuTest, TheFocusShowsOnTheFirstPressAndMovingItToPlayAndPressingAOpensMissionSelection) {
    EXPECT_FALSE(focus().active()) << "no focus before the controller is used";
    EXPECT_EQ(ringEdges(), 0);
    press(PadButton::DpadDown);
    ASSERT_TRUE(focus().active());
    ASSERT_NE(focus().focusedControl(), nullptr) << focus().focusedName();
    EXPECT_EQ(ringEdges(), 4) << "the focus is drawn as a frame";
    EXPECT_EQ(scene(), "Menu") << "the first press only shows the focus";

    EXPECT_EQ(focus().focusedName(), "Play") << "the menu's first button";

    // Away and back: the d-pad moves it, the stick too.
    press(PadButton::DpadDown);
    ASSERT_NE(focus().focusedName(), "Play");
    // An empty name would also differ from "Play", so this rules out a focus that was lost rather
    // than moved.
    ASSERT_NE(focus().focusedName(), "");
    // Up undoes the d-pad's step down. The loop does not rely on how many buttons lie between, and
    // the assertion after it catches a focus that never arrives.
    for (int i = 0; i < 6 && focus().focusedName() != "Play"; ++i) flick({0, 1});
    ASSERT_EQ(focus().focusedName(), "Play");
    press(PadButton::A);
    EXPECT_EQ(scene(), "SelectScene");
}

TEST_F(PadMenuTest, AFingerOrTheMouseHidesTheFocusAndTheControllerBringsItBack) {
    press(PadButton::DpadDown);
    ASSERT_TRUE(focus().active());
    // Kept to show that the next controller press restores the same place even though it is a
    // direction button.
    const std::string where = focus().focusedName();
    engine().system<Input>().moveMouse({10, 10});
    engine().system<Input>().moveMouse({30, 20});
    frames(1);
    EXPECT_FALSE(focus().active()) << "the mouse hides it";
    EXPECT_EQ(ringEdges(), 0);
    press(PadButton::DpadUp);
    EXPECT_EQ(focus().focusedName(), where) << "back where it was, without a move";
    tapAt({1, 1});
    EXPECT_FALSE(focus().active()) << "a finger hides it";
}

TEST_F(PadMenuTest, BOnTheSettingsPageGoesBackToTheMenu) {
    tap(kMenuPanel + "Setting");
    ASSERT_TRUE(settingsPage().shown());
    press(PadButton::DpadDown);
    ASSERT_TRUE(focus().active());
    // An item of the immediate GUI has a name but no control object, so an active focus with a
    // null control means that it is on the page.
    EXPECT_EQ(focus().focusedControl(), nullptr) << "the page, drawn over the menu, has the focus";
    EXPECT_GE(engine().system<Gui>().drawList().size(), 4u);
    press(PadButton::B);
    frames(1);
    EXPECT_FALSE(settingsPage().shown());
    EXPECT_TRUE(shown(kMenuPanel + "Play"));
    EXPECT_NE(focus().focusedControl(), nullptr) << "the focus goes back to the menu's buttons";
}

TEST_F(PadMenuTest, TheStickStepsASettingLeftAndRightAndUpDownMovesBetweenRows) {
    tap(kMenuPanel + "Setting");
    ASSERT_TRUE(settingsPage().shown());
    press(PadButton::DpadDown);  // shows the focus
    ASSERT_TRUE(stepTo("<", PadButton::DpadDown)) << "focus on " << focus().focusedName();
    // The fallback of -1 marks a setting that is not stored yet, so a first stored value of zero
    // or more still compares as greater.
    const float before = prefs().getFloat(game::keys::XSens, -1.f);
    flick({1, 0});
    frames(1);
    const float after = prefs().getFloat(game::keys::XSens, -1.f);
    EXPECT_GT(after, before) << "right steps the look sensitivity up";
    EXPECT_EQ(focus().focusedName(), "<") << "the focus stays on the row";
    // A step right and a step left cancel out only if neither is cut off at the end of the range.
    // The comparison is with the stored value, because the one before it may have been the
    // fallback.
    flick({1, 0});
    flick({-1, 0});
    frames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat(game::keys::XSens, -1.f), after) << "left steps it back down";
    // A held stick repeats, after a pause.
    pad().setAxis(kPad, PadAxis::LeftX, 1.f);
    // Sixty frames are one second of game time, enough to outlast the pause before the repeats.
    frames(60);
    pad().setAxis(kPad, PadAxis::LeftX, 0.f);
    frames(2);
    EXPECT_GT(prefs().getFloat(game::keys::XSens), after) << "a held stick steps more than once";
}

TEST_F(PadMenuTest, InAPausedLevelTheFocusStartsOnResumeAndBResumes) {
    engine().addSystem<EscapeHook>(engine(), [this] { app::togglePause(engine()); });
    engine().loadScene("Mission1Level1");
    frames(60);
    press(PadButton::A);  // the briefing's OK
    frames(5);
    // Start toggles the pause, so the level has to be running first for the press to mean pausing.
    ASSERT_FALSE(game::PauseStaticVar::isPaused);
    press(PadButton::Start);
    ASSERT_TRUE(game::PauseStaticVar::isPaused);
    frames(1);
    EXPECT_EQ(focus().focusedName(), "Resume");
    press(PadButton::DpadDown);
    EXPECT_NE(focus().focusedName(), "Resume") << "the d-pad moves off it";
    press(PadButton::B);
    EXPECT_FALSE(game::PauseStaticVar::isPaused) << "B is the panel's Resume";
    // The flag alone does not show that the game moves again; the time scale must be back at 1
    // too.
    EXPECT_EQ(engine().time().timeScale(), 1.f);
}

TEST_F(PadMenuTest, NoFocusWhileTheControllerPlaysThePlayer) {
    engine().loadScene("Range");
    frames(30);
    press(PadButton::DpadDown);
    // The press that brings up the focus in the menu goes to the player here, so the focus must
    // stay hidden.
    EXPECT_TRUE(pad().drivingPlay());
    EXPECT_FALSE(focus().active()) << "the d-pad is the player's in play";
}

}  // namespace
}  // namespace frontend_test
