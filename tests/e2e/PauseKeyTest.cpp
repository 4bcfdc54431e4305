// Escape in the levels, as the program wires it: the first press opens the
// level's own pause (the HUD's pause dialog, a mission's pause panel), the
// second gives the game back.
#include "MissionSession.h"
#include "app/PauseKey.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "frontend/settings/SettingsPage.h"
#include "platform/gui/Gui.h"
#include "missions/hud/GamePlay.h"
#include "missions/story/DialogueBlackImg.h"
#include "platform/sdl/EscapeHook.h"
#include "weapons/FPSInputControllerMobile.h"

namespace mission_test {
namespace {

// Sends Escape through the simulated Input, which the EscapeHook turns into app::togglePause, and
// reads the result back from static pause flags, the clock's scale, the player's components and
// the UI panels. Each test starts its level without the bot and lets three frames pass before
// touching anything. One test stays in a HUD level, one walks four missions inside the same
// engine, and one stacks the settings page on both kinds of pause, where each Escape must take
// away only the topmost layer.
struct PauseKeyTest : MissionSession {
    void SetUp() override {
        MissionSession::SetUp();
        // Added after the base SetUp has built the game's systems and before a scene starts, so
        // start() runs with the hook in place.
        engine.addSystem<EscapeHook>(engine, [this] { app::togglePause(engine); });
    }
    void pressEscape() {
        auto& input = engine.system<Input>();
        // Press and release each get a frame of their own, so two calls in a row count as two
        // separate presses.
        input.pressKey("escape");
        frames(1);
        input.releaseKey("escape");
        frames(1);
    }
    // Taps the story away, then the briefing's OK, as a player does.
    void startPlaying() {
        auto& input = engine.system<Input>();
        // The dialogue is looked up again before each tap at the middle of the 1280x720 screen, so
        // a level without one gets no stray tap.
        for (int i = 0; i < 2 && engine.findObjectOfType<game::DialogueBlackImg>(); ++i) {
            input.pressTouch(5, {640, 360});
            frames(1);
            input.releaseTouch(5);
            frames(1);
        }
        tap("InstructionPanel/Box/OK");
    }
    // Looks the player up on each call, so the reference belongs to the scene now loaded; a scene
    // with a Player must be running.
    FirstPersonController& motor() { return *engine.find("Player")->getComponent<FirstPersonController>(); }
};

TEST_F(PauseKeyTest, EscapePausesAHudLevelAndASecondEscapeResumesIt) {
    start("Mission5Level1", false);
    frames(3);
    ASSERT_NE(engine.findObjectOfType<game::GamePlay>(), nullptr);
    pressEscape();
    EXPECT_TRUE(game::GamePlay::isPause);
    EXPECT_EQ(engine.time().timeScale(), 0.f) << "the pause dialog stops the clock";
    EXPECT_FALSE(motor().enabled());

    pressEscape();
    EXPECT_FALSE(game::GamePlay::isPause);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_TRUE(motor().enabled());
    // Ten frames are about 0.17 s of game time; with the clock still stopped the two readings
    // would be equal.
    const double before = engine.time().time();
    frames(10);
    EXPECT_GT(engine.time().time(), before) << "the level plays on";

    // A dead player's game-over overlay is not left by Escape.
    game::GamePlay::playerHealth = 0;
    // Health is a static field, so the write reaches the running level directly; two frames let
    // the level react before Escape arrives.
    frames(2);
    pressEscape();
    pressEscape();
    EXPECT_EQ(engine.time().timeScale(), 0.f);
}

TEST_F(PauseKeyTest, EscapeOpensAndClosesEveryMissionsOwnPausePanel) {
    bool first = true;
    for (const char* scene : {"Mission1Level1", "Mission2Level1", "Mission3Level1", "Mission4Level1"}) {
        SCOPED_TRACE(scene);
        // start() also adds the PlayStats system, so it runs for the first mission only; later
        // scenes load into the same engine, whose statics were reset just once, in SetUp.
        if (first) start(scene, false);
        else engine.loadScene(scene);
        first = false;
        frames(3);
        startPlaying();
        ASSERT_FALSE(shown("InstructionPanel"));

        pressEscape();
        EXPECT_TRUE(shown("PausePanel"));
        EXPECT_TRUE(game::PauseStaticVar::isPaused);
        EXPECT_EQ(engine.time().timeScale(), 0.f);

        pressEscape();
        EXPECT_FALSE(shown("PausePanel"));
        EXPECT_FALSE(game::PauseStaticVar::isPaused);
        EXPECT_FALSE(game::HitCounter::isClearOrOver) << "the weapons work again";
        EXPECT_EQ(engine.time().timeScale(), 1.f);
        EXPECT_TRUE(engine.find("Player")->getComponent<game::FPSInputControllerMobile>()->enabled());
    }
}

// Settings from a level's pause: the page opens over the pause, Escape takes
// it away first, and the next Escape resumes.
TEST_F(PauseKeyTest, TheSettingsPageOpensFromTheHudDialogAndTheMissionPausePanel) {
    start("Mission5Level1", false);
    frames(3);
    auto* hud = engine.findObjectOfType<game::GamePlay>();
    ASSERT_NE(hud, nullptr);
    pressEscape();
    const Rect settings = hud->settingsButtonRect();
    auto& input = engine.system<Input>();
    // The dialog's rectangle counts y down from the top and touches count it up from the bottom: a
    // centre at y 200 is touched at 720 - 200 = 520.
    input.pressTouch(9, {settings.center().x, 720 - settings.center().y});
    frames(1);
    input.releaseTouch(9);
    frames(1);
    auto* page = hud->getComponent<game::SettingsPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->shown());
    pressEscape();
    EXPECT_FALSE(page->shown());
    EXPECT_TRUE(game::GamePlay::isPause) << "back on the pause dialog";
    pressEscape();
    EXPECT_FALSE(game::GamePlay::isPause);

    // The hud and page pointers belong to the level being left and are not used after this load.
    engine.loadScene("Mission1Level1");
    frames(3);
    startPlaying();
    pressEscape();
    ASSERT_TRUE(shown("PausePanel"));
    tap("PausePanel/Box/Settings");
    auto* missionPage = ui("SettingsPage").getComponent<game::SettingsPage>();
    EXPECT_TRUE(missionPage->shown());
    pressEscape();
    EXPECT_FALSE(missionPage->shown());
    EXPECT_TRUE(shown("PausePanel"));
    pressEscape();
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_EQ(engine.time().timeScale(), 1.f);
}

}  // namespace
}  // namespace mission_test
