// The player's settings played in the range, headless, through the screen
// and the keyboard: the left-handed layout, the size and opacity of the touch
// controls, invert look on the look pad, the volumes, and keys rebound on the
// settings page of the pause overlay.
#include "RangeSession.h"
#include "app/PauseKey.h"
#include "frontend/settings/SettingsPage.h"
#include "missions/screens/PauseOverlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiSystem.h"
#include "weapons/KeyBindings.h"

namespace range_test {
namespace {

// Plays the range through touches and keys alone: a test takes a baseline, changes a setting on
// the pause overlay's settings page, returns to the game and measures what changed. Results are
// read from the stored preferences, the touch zones, the draw lists, the look pitch, the recorded
// audio and the gun's state. The helpers find page controls by their drawn text, so a tap lands
// where the control appears. Opening settings expects a running game, and closing them must leave
// it running again. The last test needs no session and checks the key bindings against an
// in-memory store.
struct PlayerSettingsTest : RangeSession {
    void SetUp() override {
        RangeSession::SetUp();
        engine.addSystem<EscapeHook>(engine, [this] { app::togglePause(engine); });
        frames(2);
    }
    void pressKey(const std::string& key) {
        InputScript s;
        s.add(0, InputEvent::keyDown(key));
        s.add(1, InputEvent::keyUp(key));
        play(s);
    }
    // The whole text must match, and nth counts matches from 0 in draw order. The result points
    // into the GUI's draw list, so read it before running another frame.
    const GuiDrawCommand* drawnText(const std::string& text, int nth = 0) {
        for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
            if (c.text == text && nth-- == 0) return &c;
        return nullptr;
    }
    void press(const std::string& text, int nth = 0) {
        const GuiDrawCommand* b = drawnText(text, nth);
        ASSERT_NE(b, nullptr) << text;
        // Turns the drawn centre, with y counted from the top, into a touch point with y counted
        // from the bottom; the values are taken from b before the tap runs frames.
        tap({b->rect.center().x, kScreenH - b->rect.center().y}, kButtonFinger);
        frames(2);
    }
    // Escape, then the pause panel's Settings, then `tab`.
    void openSettings(const std::string& tab) {
        // Escape toggles, so the game must not be paused already, or this would resume it and no
        // Settings button would be drawn.
        pressKey("escape");
        frames(1);
        press("Settings");
        press(tab);
    }
    // Back to the game: Escape leaves the page, a second one the pause.
    void closeSettings() {
        pressKey("escape");
        frames(1);
        pressKey("escape");
        frames(2);
        ASSERT_FALSE(engine.findObjectOfType<game::PauseOverlay>()->paused());
    }
    Rect buttonRect(const std::string& name) { return RectTransform::screenRectOf(hud(name)); }
    // The rifle took a reload: asked for or under way.
    bool reloading() {
        // The request counts too, since a check may fall between the key press and the start of
        // the reload itself.
        const int state = gun().state();
        return state == game::Gun::kReloadRequest || state == game::Gun::kReloading;
    }
    const UiDrawCommand* uiDrawn(const std::string& objectName) {
        for (const UiDrawCommand& c : engine.system<UiSystem>().drawList())
            if (c.objectName == objectName && c.kind == UiDrawCommand::Kind::Image) return &c;
        return nullptr;
    }
    const GuiDrawCommand* zoneDrawn(const TouchZone& zone) {
        // Zones are recognised by their background texture. Commands without a texture are passed
        // over, so a zone with no background cannot match them.
        for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
            if (c.texture && c.texture == zone.background) return &c;
        return nullptr;
    }
};

TEST_F(PlayerSettingsTest, TheLeftHandedLayoutMirrorsTheZonesAndButtonsAndTheMirroredFireZoneFires) {
    game::FPSInputControllerMobile& touch = *player().getComponent<game::FPSInputControllerMobile>();
    const Rect fireZone = touch.touchShoot.screenRect();
    const Rect moveZone = touch.touchMove.screenRect();
    const Rect reload = buttonRect("ReloadButton");
    // The zone must start clearly on one side, or mirroring it would prove little.
    ASSERT_GT(fireZone.center().x, kScreenW / 2.f) << "right-handed: fire on the right";

    openSettings("Touch");
    press("Off");  // left-handed layout
    closeSettings();
    EXPECT_EQ(engine.prefs().getInt("LeftHanded"), 1);

    const Rect mirroredFire = touch.touchShoot.screenRect();
    // The new left edge is the screen width less the old right edge: on a screen 1000 wide, a zone
    // from 700 to 900 moves to 100 to 300. The height stays as it was.
    EXPECT_NEAR(mirroredFire.x, kScreenW - fireZone.xMax(), 0.5f);
    EXPECT_NEAR(mirroredFire.y, fireZone.y, 0.5f);
    EXPECT_NEAR(touch.touchMove.screenRect().xMax(), kScreenW - moveZone.x, 0.5f) << "the stick goes right";
    const Rect mirroredReload = buttonRect("ReloadButton");
    EXPECT_NEAR(mirroredReload.x, kScreenW - reload.xMax(), 0.5f);
    EXPECT_NEAR(mirroredReload.y, reload.y, 0.5f);

    ASSERT_TRUE(waitUntilReady());
    const double before = gun().lastShotTime();
    // Fires by touch at the new place, so the zone has to take input there as well as report its
    // rectangle there.
    tap(mirroredFire.center(), kFireFinger);
    frames(2);
    EXPECT_GT(gun().lastShotTime(), before) << "the mirrored fire zone fires";
    ASSERT_TRUE(waitUntilReady());
    tapButton("ReloadButton");
    EXPECT_TRUE(runUntil([&] { return reloading(); }, 2.0))
        << "the mirrored reload button is pressed where it is drawn";
}

TEST_F(PlayerSettingsTest, ButtonSizeAndOpacityReachTheTouchButtonsAndZones) {
    game::FPSInputControllerMobile& touch = *player().getComponent<game::FPSInputControllerMobile>();
    const Rect fireZone = touch.touchShoot.guiRect();
    const Rect fireButton = buttonRect("FireButton");
    // Taken before the opacity changes, because the setting multiplies the button's own alpha
    // instead of replacing it.
    const float authoredAlpha = hud("FireButton").getComponent<UIImage>()->color.a;

    openSettings("Touch");
    // Rows are told apart by draw order: the first arrow pair belongs to size, the second to
    // opacity, and each press moves the value by 10 points.
    for (int i = 0; i < 3; ++i) press(">", 0);  // size 100% -> 130%
    for (int i = 0; i < 4; ++i) press("<", 1);  // opacity 100% -> 60%
    closeSettings();
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("TouchButtonSize"), 1.3f);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("TouchOpacity"), 0.6f);

    tap({640, 100}, kAimFinger);  // touch in use: the controls are drawn
    frames(2);
    EXPECT_NEAR(touch.touchShoot.guiRect().width, fireZone.width * 1.3f, 0.01f);
    EXPECT_NEAR(buttonRect("FireButton").width, fireButton.width * 1.3f, 0.5f);
    const GuiDrawCommand* zone = zoneDrawn(touch.touchShoot);
    ASSERT_NE(zone, nullptr);
    EXPECT_NEAR(zone->tint.a, 0.6f, 1e-4f);
    EXPECT_NEAR(zone->rect.width, fireZone.width * 1.3f, 0.01f);
    const UiDrawCommand* button = uiDrawn("FireButton");
    ASSERT_NE(button, nullptr);
    // A button authored at alpha 0.5 would be drawn at 0.5 x 0.6 = 0.3.
    EXPECT_NEAR(button->color.a, authoredAlpha * 0.6f, 1e-3f);

    // Stored values out of range are taken to the nearest end.
    engine.prefs().setFloat("TouchButtonSize", 9.f);
    engine.prefs().setFloat("TouchOpacity", -1.f);
    // The values are written past the settings page, and two frames of play are enough for the
    // controls to take them up.
    frames(2);
    // The size 9 counts as 1.3 and the opacity -1 as 0.2, the ends of the accepted ranges.
    EXPECT_NEAR(touch.touchShoot.guiRect().width, fireZone.width * 1.3f, 0.01f);
    EXPECT_NEAR(hud("FireButton").getComponent<UIImage>()->color.a, authoredAlpha * 0.2f, 1e-4f);
}

TEST_F(PlayerSettingsTest, InvertLookTurnsTheLookPadUpsideDownToo) {
    const float pitch = motor().targetPitch();
    dragLook(0, 6);
    const float upwards = motor().targetPitch() - pitch;
    // The drag must turn the view by more than the 0.5 tolerance used below, or an unmoved view
    // could pass for an inverted one.
    ASSERT_GT(upwards, 1.f) << "a drag up looks up";
    openSettings("Look");
    press("Off");  // invert up / down
    closeSettings();
    // A fresh baseline, since the first drag has already moved the pitch and only the two
    // differences are compared.
    const float before = motor().targetPitch();
    dragLook(0, 6);
    EXPECT_NEAR(motor().targetPitch() - before, -upwards, 0.5f) << "inverted: the same drag looks down";
}

TEST_F(PlayerSettingsTest, MasterSoundAndMusicVolumesReachWhatIsHeard) {
    engine.prefs().setFloat("Sound", 1.f);
    AudioListener::setVolume(1.f);  // as a level starts at "Sound"
    openSettings("Sound");
    // The index picks the row: 0 is master, 1 is sound and 2 is music.
    for (int i = 0; i < 2; ++i) press("<", 1);  // sound 100% -> 80%
    EXPECT_NEAR(AudioListener::volume(), 0.8f, 1e-4f) << "heard at once";
    for (int i = 0; i < 5; ++i) press("<", 0);  // master 100% -> 50%
    press(">", 2);                               // music 0% -> 10%
    EXPECT_NEAR(engine.prefs().getFloat("MasterVolume"), 0.5f, 1e-4f);
    EXPECT_NEAR(engine.prefs().getFloat("Music"), 0.1f, 1e-4f);
    // Master is not folded into the listener's volume, which stays at 0.8 with master at 50%; it
    // joins in the recorded shot below.
    EXPECT_NEAR(AudioListener::volume(), 0.8f, 1e-4f) << "the range plays at the sound volume, not the music";
    closeSettings();

    auto* recording = engine.system<AudioSystem>().recording();
    ASSERT_NE(recording, nullptr);
    // Drops what was recorded so far, so the first matching clip is the shot fired next.
    recording->clear();
    ASSERT_TRUE(waitUntilReady());
    pressFire();
    frames(2);
    const auto shots = recording->playedClip(gun().SoundGunFire->name);
    ASSERT_FALSE(shots.empty());
    // Master 0.5 x sound 0.8 = 0.4.
    EXPECT_NEAR(shots.front().listenerVolume, 0.4f, 1e-4f) << "master x sound";
    // With a clip volume of 1 and a scale of 0.5, the loudness would be 1 x 0.5 x 0.4 = 0.2.
    EXPECT_NEAR(shots.front().loudness, shots.front().volume * shots.front().volumeScale * 0.4f, 1e-4f);
}

TEST_F(PlayerSettingsTest, AReboundKeyFiresAndReloadsAndTheOldOnesNoLonger) {
    openSettings("Keys");
    auto* page = engine.findObjectOfType<game::SettingsPage>();
    ASSERT_NE(page, nullptr);
    press("R");  // reload
    ASSERT_NE(page->waitingForKey(), nullptr);
    // While a row waits for a key, Escape goes to that wait and closes neither the page nor the
    // pause.
    pressKey("escape");
    frames(1);
    EXPECT_EQ(page->waitingForKey(), nullptr) << "Escape cancels the wait";
    EXPECT_TRUE(page->shown()) << "and stays on the page";
    // Passing "r" as the default lets this hold whether the key was never stored or is stored
    // unchanged.
    EXPECT_EQ(engine.prefs().getString("KeyReload", "r"), "r");
    press("R");
    // The waiting row shows this text in place of its key, so it is found by that label.
    press("Press a key");
    EXPECT_EQ(page->waitingForKey(), nullptr) << "a second tap gives up too (no Escape on a phone)";

    press("R");
    pressKey("t");
    EXPECT_EQ(engine.prefs().getString("KeyReload"), "t");
    press("Left Click");  // fire
    pressKey("f");
    press("Q");  // next weapon takes the grenade's key: the two swap
    pressKey("g");
    EXPECT_EQ(engine.prefs().getString("KeyNextWeapon"), "g");
    // The grenade row was never pressed; its key changed because next weapon took g and handed
    // over its own q.
    EXPECT_EQ(engine.prefs().getString("KeyGrenade"), "q");
    press("Z");  // the pause key cannot be taken
    pressKey("escape");
    EXPECT_EQ(engine.prefs().getString("KeyZoom", "z"), "z");
    // No row may be waiting here, or the first Escape would only cancel the wait and the pause
    // would stay.
    closeSettings();

    ASSERT_TRUE(waitUntilReady());
    double before = gun().lastShotTime();
    InputScript click;
    click.add(0, InputEvent::mouseDown(0));
    click.add(1, InputEvent::mouseUp(0));
    play(click);
    frames(3);
    // Compared exactly, since the last shot time must not have moved at all.
    EXPECT_EQ(gun().lastShotTime(), before) << "the left click no longer fires";
    pressKey("f");
    frames(2);
    EXPECT_GT(gun().lastShotTime(), before) << "f fires";

    // The shot fired with f must be over first, so that r is tried on a gun that is free to
    // reload.
    ASSERT_TRUE(waitUntilReady());
    pressKey("r");
    frames(5);
    EXPECT_FALSE(reloading()) << "r no longer reloads";
    ASSERT_TRUE(waitUntilReady());
    pressKey("t");
    EXPECT_TRUE(runUntil([&] { return reloading(); }, 2.0)) << "t reloads";
}

TEST(KeyBindingNames, StoredKeysThatCannotBeUsedFallBackToTheStandardOnes) {
    auto store = PrefStore::inMemory();
    // The result is dereferenced unchecked, so the name must be one the bindings know.
    const game::KeyAction& reload = *game::KeyBindings::find("KeyReload");
    // Each stored value is refused in its own right: an empty name, the pause key, two ordinary
    // single keys and an overlong name all give back r.
    for (const char* bad : {"", "escape", "1", "j", "a-name-far-longer-than-any-key-the-input-knows"}) {
        store->setString("KeyReload", bad);
        EXPECT_EQ(game::KeyBindings::keyFor(*store, reload), "r") << bad;
    }
    EXPECT_EQ(game::KeyBindings::displayName("left shift"), "Left Shift");
    // Mouse buttons count from 0, so mouse 1 is the right one, while the fire row above showed
    // Left Click for button 0.
    EXPECT_EQ(game::KeyBindings::displayName("mouse 1"), "Right Click");
}

}  // namespace
}  // namespace range_test
