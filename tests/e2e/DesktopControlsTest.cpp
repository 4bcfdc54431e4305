// The range played with mouse and keyboard, headless: the pointer is locked
// while the game runs, the mouse looks without a held button, a left click
// fires, a right click scopes, Escape pauses and resumes through the range's
// pause overlay, and the touch buttons step aside for the mouse player and
// come back with the first touch.
#include "RangeSession.h"
#include "app/PauseKey.h"
#include "foundation/PauseStaticVar.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/services/Services.h"
#include "platform/ui/UiSystem.h"
#include "damage/DamageManager.h"
#include "missions/screens/PauseOverlay.h"
#include "weapons/BumbThrough.h"
#include "weapons/ControlsHint.h"
#include "weapons/HitMarker.h"

namespace range_test {
namespace {

// Feeds scripted mouse, key and touch events to a running range and checks the outcome in the
// motor, the gun, the pause state, both draw lists and the stored preferences. Each input helper
// plays one short script; a test then steps frames so that the game can react before it looks.
// Baselines such as yaw, shot time or command count are read before the input, since most checks
// compare against the earlier state. Buttons are found by the text drawn on them, so a label must
// be on screen before it can be tapped.
struct DesktopControlsTest : RangeSession {
    void SetUp() override {
        // The base setup runs before the hook is added. The hook's callback reaches the engine
        // through the captured fixture, so it must not be called after the fixture is gone.
        RangeSession::SetUp();
        // As the program does: Escape is the level's pause key.
        engine.addSystem<EscapeHook>(engine, [this] { app::togglePause(engine); });
    }
    AppControl& app() { return engine.system<Services>().app(); }
    // The position is the same in each event and only the motion varies, because a locked pointer
    // is read by its relative movement.
    void mouseMove(Vec2 motion) {
        InputScript s;
        s.add(0, InputEvent::mouseMove({640, 360}, motion));
        play(s);
    }
    // The release is scripted later than the press, so the two do not fall on the same mark.
    // Button 0 is the left one, 1 the right.
    void click(int button) {
        InputScript s;
        s.add(0, InputEvent::mouseDown(button));
        s.add(1, InputEvent::mouseUp(button));
        play(s);
    }
    void pressKey(const std::string& key) {
        InputScript s;
        s.add(0, InputEvent::keyDown(key));
        s.add(1, InputEvent::keyUp(key));
        play(s);
    }
    // The GUI commands of the last pass that show `text` (labels and buttons).
    const GuiDrawCommand* drawnText(const std::string& text) {
        // The whole text must match and the first match in draw order wins; null means it is not
        // drawn. The result points into the Gui's list, so look it up again after running frames
        // instead of keeping it.
        for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
            if (c.text == text) return &c;
        return nullptr;
    }
    // Only useful for comparison: fewer commands than before means that some UI elements are no
    // longer drawn.
    size_t uiCommands() { return engine.system<UiSystem>().drawList().size(); }
};

TEST_F(DesktopControlsTest, ALockedMouseLooksWithoutAHeldButtonAndClicksFireAndScope) {
    frames(2);
    ASSERT_TRUE(app().cursorLocked()) << "the range holds the pointer while it runs";
    const float yaw = motor().targetYaw(), pitch = motor().targetPitch();
    mouseMove({100, 40});
    frames(2);
    // A tenth of a degree or so per pixel: 100 px turns a few degrees, not half the view.
    EXPECT_GT(motor().targetYaw() - yaw, 3.f);
    // At a tenth of a degree per pixel, 100 px gives about 10 degrees, well inside the band of 3
    // to 20.
    EXPECT_LT(motor().targetYaw() - yaw, 20.f);
    EXPECT_GT(motor().targetPitch() - pitch, 0.5f) << "the mouse pushed away looks up";

    ASSERT_TRUE(waitUntilReady());
    const double before = gun().lastShotTime();
    click(0);
    frames(3);
    EXPECT_GT(gun().lastShotTime(), before) << "a left click fires";

    // The shot just fired must be over before the next click, and the unscoped field of view is
    // read only then.
    ASSERT_TRUE(waitUntilReady());
    const float fov = view().fieldOfView;
    click(1);
    frames(30);
    EXPECT_LT(view().fieldOfView, fov) << "a right click scopes";
}

TEST_F(DesktopControlsTest, EscapePausesTheRangeAndASecondEscapeResumes) {
    frames(2);
    pressKey("escape");
    frames(2);
    EXPECT_TRUE(game::PauseStaticVar::isPaused);
    // A time scale of 0 stops game time but not the frames, which is why the second Escape below
    // is still handled.
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    EXPECT_FALSE(app().cursorLocked()) << "the pointer is free for the pause buttons";
    EXPECT_FALSE(motor().enabled());
    for (const char* text : {"Resume", "Restart", "Quit"}) EXPECT_NE(drawnText(text), nullptr) << text;

    // A click while paused fires nothing.
    const double before = gun().lastShotTime();
    click(0);
    frames(3);
    // Exact equality is fine for this double: without a shot the stored time is not rewritten.
    EXPECT_EQ(gun().lastShotTime(), before);

    pressKey("escape");
    frames(2);
    EXPECT_FALSE(game::PauseStaticVar::isPaused);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_TRUE(motor().enabled());
    EXPECT_TRUE(app().cursorLocked());
}

TEST_F(DesktopControlsTest, ThePauseOverlaysResumeButtonGivesTheGameBack) {
    frames(2);
    pressKey("escape");
    frames(2);
    const GuiDrawCommand* resume = drawnText("Resume");
    ASSERT_NE(resume, nullptr);
    // Gui rects measure y from the top and touches from the bottom, hence the flip: on a screen
    // 720 high, a button centred at 300 is tapped at 420.
    tap({resume->rect.center().x, kScreenH - resume->rect.center().y}, kButtonFinger);
    frames(3);
    EXPECT_FALSE(game::PauseStaticVar::isPaused);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(DesktopControlsTest, TouchButtonsHideForTheMouseAndComeBackOnTheFirstTouch) {
    frames(2);
    // Counted before any mouse event, because the first motion hides the buttons.
    const size_t withButtons = uiCommands();
    mouseMove({5, 0});
    frames(2);
    EXPECT_LT(uiCommands(), withButtons) << "the mouse player sees no touch buttons";
    EXPECT_EQ(hudText("AmmoText"), "20/20") << "the read-outs stay";
    tap({640, 700}, kAimFinger);
    frames(2);
    EXPECT_EQ(uiCommands(), withButtons) << "a finger brings them back";
}

TEST_F(DesktopControlsTest, NumberKeysPickAGunAndGThrowsAGrenade) {
    frames(2);
    // Kept as an identity: pressing 1 later must bring back this same gun object, not just one
    // like it.
    game::Gun* first = handle().CurrentGun.get();
    pressKey("2");
    frames(3);
    EXPECT_NE(handle().CurrentGun.get(), first) << "2 picks the pack's second rifle";
    pressKey("1");
    frames(3);
    EXPECT_EQ(handle().CurrentGun.get(), first);
    pressKey("9");
    frames(3);
    EXPECT_EQ(handle().CurrentGun.get(), first) << "a gun the pack lacks changes nothing";

    auto* thrower = player().transform().findDeep("GrenadeThrower")->object().getComponent<game::BumbThrough>();
    ASSERT_NE(thrower, nullptr);
    const int grenades = thrower->bumbCount;
    pressKey("g");
    // The count need not drop on the key press itself, so it is polled for up to 3 seconds.
    EXPECT_TRUE(runUntil([&] { return thrower->bumbCount == grenades - 1; }, 3.0)) << "g throws a grenade";
}

TEST_F(DesktopControlsTest, AHitThatDoesNotKillIsMarkedWithATickAndAKillIsNot) {
    frames(2);
    auto* marker = player().getComponent<game::HitMarker>();
    ASSERT_NE(marker, nullptr);
    std::vector<game::DamageManager*> soldiers = engine.findObjectsOfType<game::DamageManager>();
    ASSERT_GE(soldiers.size(), 2u);
    game::DamageManager& first = *soldiers[0];
    first.ApplyDamage(first.hp / 3, {0, 0, 1}, 60.f);
    frames(1);
    EXPECT_TRUE(marker->shown());
    EXPECT_EQ(marker->hitsMarked(), 1);
    seconds(1);
    EXPECT_FALSE(marker->shown()) << "the marks last a moment";

    // hp is read afresh, so this hit exceeds whatever the first one left: with 60 left it deals
    // 110.
    first.ApplyDamage(first.hp + 50, {0, 0, 1}, 60.f);
    frames(1);
    EXPECT_EQ(marker->hitsMarked(), 1) << "a kill has its own message";

    // The preference is changed while the scene runs and must take effect without a reload.
    engine.prefs().setInt("HitMarker", 0);
    game::DamageManager& second = *soldiers[1];
    second.ApplyDamage(second.hp / 3, {0, 0, 1}, 60.f);
    frames(1);
    EXPECT_FALSE(marker->shown()) << "the player switched it off";

    engine.prefs().setInt("HitMarker", 1);
    second.ApplyDamage(second.hp / 3, {0, 0, 1}, 60.f);
    second.ApplyDamage(second.hp + 50, {0, 0, 1}, 60.f);
    frames(1);
    // The count runs over the whole test, so a 1 here also shows that the hit made while the marks
    // were off was not counted.
    EXPECT_EQ(marker->hitsMarked(), 1) << "wounded and killed in one frame: the kill's message alone";
}

TEST_F(DesktopControlsTest, TheControlsHintShowsOnceForTheInputInUseAndAnyPressPutsItAway) {
    auto* hint = player().getComponent<game::ControlsHint>();
    ASSERT_NE(hint, nullptr);
    frames(2);
    EXPECT_TRUE(hint->shown()) << "a player who never saw it";
    EXPECT_NE(drawnText("Press any key or touch to play"), nullptr);
    mouseMove({3, 0});
    frames(2);
    EXPECT_TRUE(hint->shown()) << "moving the mouse only reads it";
    // The wanted words are only part of a longer text, so drawnText, which compares whole texts,
    // would miss them.
    bool keyboardCard = false;
    for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
        keyboardCard = keyboardCard || c.text.find("Left Click: fire") != std::string::npos;
    EXPECT_TRUE(keyboardCard) << "the mouse player is told the mouse controls";
    pressKey("w");
    frames(2);
    EXPECT_FALSE(hint->shown());
    EXPECT_EQ(engine.prefs().getInt("ControlsHintSeen"), 1);

    engine.loadScene("Range");
    frames(3);
    // The scene was loaded again, so the hint is looked up on the new player; the old pointer
    // belongs to the previous one.
    EXPECT_FALSE(engine.find("Player")->getComponent<game::ControlsHint>()->shown()) << "shown once";
}

TEST_F(DesktopControlsTest, TheControlsHintStandsAsideWhileAPauseOwnsTheScreen) {
    auto* hint = player().getComponent<game::ControlsHint>();
    ASSERT_NE(hint, nullptr);
    frames(2);
    ASSERT_NE(drawnText("Press any key or touch to play"), nullptr);
    pressKey("escape");
    frames(2);
    ASSERT_EQ(engine.time().timeScale(), 0.f) << "the range is paused";
    EXPECT_EQ(drawnText("Press any key or touch to play"), nullptr) << "the pause overlay's buttons stay clear";
    pressKey("w");
    frames(2);
    // shown() is the card's own state, not whether it is drawn: it stays true here although its
    // text was absent during the pause.
    EXPECT_TRUE(hint->shown()) << "a press made for the pause overlay does not use up the card";
}

TEST_F(DesktopControlsTest, TheSettingsPageReachesTheControllerAndTheStore) {
    frames(2);
    auto* overlay = engine.findObjectOfType<game::PauseOverlay>();
    ASSERT_NE(overlay, nullptr);
    pressKey("escape");
    frames(2);
    // A failed ASSERT leaves only this lambda, so the test goes on to its next step after a
    // missing button.
    auto press = [&](const std::string& text) {
        const GuiDrawCommand* b = drawnText(text);
        ASSERT_NE(b, nullptr) << text;
        tap({b->rect.center().x, kScreenH - b->rect.center().y}, kButtonFinger);
        frames(3);
    };
    press("Settings");
    ASSERT_TRUE(overlay->settingsShown());
    EXPECT_EQ(drawnText("Resume"), nullptr) << "the page stands in for the pause panel";
    // A label names the current value, so pressing "Off" turns inversion on (1) and pressing
    // "Shown" turns the touch controls off (0). Where rows share a label, the first one drawn is
    // pressed.
    press("Off");  // invert up / down
    press(">");    // the first row: look left / right
    press("Touch");
    press("Shown");
    EXPECT_EQ(engine.prefs().getInt("InvertLook"), 1);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("XSens"), 17.5f);
    EXPECT_FALSE(engine.prefs().hasKey("YSens")) << "up / down keeps its own";
    EXPECT_EQ(engine.prefs().getInt("TouchControls"), 0);

    pressKey("escape");
    frames(2);
    EXPECT_FALSE(overlay->settingsShown()) << "Escape leaves the page for the pause panel";
    EXPECT_TRUE(overlay->paused());
    // The motor is disabled during a pause, so the game has to resume before the mouse can show
    // the inverted look.
    press("Resume");
    ASSERT_FALSE(overlay->paused());

    EXPECT_FLOAT_EQ(motor().sensitivityX, 17.5f);
    EXPECT_FLOAT_EQ(motor().sensitivityY, 15.f);
    const float pitch = motor().targetPitch();
    // The same upward push raises the pitch in the first test, where inversion is off.
    mouseMove({0, 40});
    frames(2);
    EXPECT_LT(motor().targetPitch(), pitch) << "inverted: the mouse pushed away looks down";
    // This same tap brings the buttons back in the touch button test; here the stored 0 must win
    // over it.
    tap({640, 700}, kAimFinger);
    frames(2);
    EXPECT_FALSE(engine.system<Input>().touchControlsShown()) << "switched off stays off on touch";
}

}  // namespace
}  // namespace range_test
