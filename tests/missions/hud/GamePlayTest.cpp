// The level HUD in the range it runs: what it draws where on two screen
// sizes, the health bar's bands, the pause dialog and the game-over overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/air/HeliCopterAI.h"
#include "foundation/HitCounter.h"
#include "missions/hud/GamePlay.h"
#include "HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "weapons/GunHanddle.h"

namespace hud_test {
namespace {

using game::GamePlay;

// Runs the level HUD in a HudSession and checks what it draws, plays, stores and does to game
// time. Tests change the shared state (GamePlay's static health, score and pause flag,
// HitCounter's kills, the HUD's coins), step a frame so the HUD reads it, then look up draw
// commands by texture or label text. Coins and the best score pass through the preferences, which
// is how they outlive a level reload. PauseFixture starts each of its tests with a HUD that is
// already running.
struct ScreenSize {
    int width;
    int height;
};

class HudLayoutTest : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(HudLayoutTest, DrawsTheSharedStateAtItsPlaces) {
    HudSession s(GetParam().width, GetParam().height);
    ASSERT_TRUE(s.ok);
    s.frames(2);
    const float W = s.width(), H = s.height();  // the screen never changes here, so SW = W, SH = H
    game::HitCounter::deathHitCounter = 3;
    s.hud().coinss = 120;
    s.frames(1);

    // The coin icon (128 x 72) and the kill plate (230 x 72) are drawn whole
    // and centred in their places, so their round marks stay round where the
    // screen is not 16:9.
    auto fitted = [](Rect place, float width, float height) {
        const float scale = std::min(place.width / width, place.height / height);
        return Rect{place.x + (place.width - width * scale) / 2, place.y + (place.height - height * scale) / 2,
                    width * scale, height * scale};
    };
    const Rect coin = fitted({0.3f * W, 0.12f * H, 0.1f * W, 0.1f * H}, 128, 72);
    struct Expected {
        const char* texture;
        Rect rect;
    } expected[] = {
        {"HudCoin", coin},
        {"HudLevelPlate", {0.38f * W, 0.01f * H, 0.17f * W, 0.08f * H}},
        {"HudLevelTitle1", {0.4f * W, 0.017f * H, 0.25f * W, 0.12f * H}},
        {"HudPauseButton", {0, 0.02f * H, 0.1f * W, 0.1f * H}},
        {"FireButton", {W - 200, 0.64f * H, 200, 200}},
        {"ZoomInIcon", {0.85f * W, 0.47f * H, 0.1f * W, 0.15f * H}},
        {"HudKillPlate", fitted({0.01f * W, 0.15f * H, 0.18f * W, 0.1f * H}, 230, 72)},
        {"HudHealthFrame", {0.12f * H, 0.048f * H, 0.332f * H, 0.043f * H}},
        // Full health: the fill is 1/1.23 of the frame, hanging up from its top edge.
        {"HudHealthGreen", {0.162f * H, 0.0845f * H, 0.332f * H / 1.23f, -0.6f * 0.043f * H}},
    };
    for (const Expected& e : expected) {
        const GuiDrawCommand* c = s.drawn(e.texture);
        ASSERT_NE(c, nullptr) << e.texture;
        expectRect(c->rect, e.rect, e.texture);
    }
    const GuiDrawCommand* coins = s.label("120");
    ASSERT_NE(coins, nullptr);
    expectRect(coins->rect, {0.4f * W, 0.12f * H, 0.4f * W, 0.4f * H}, "coin count");
    const GuiDrawCommand* kills = s.label("3/5");
    ASSERT_NE(kills, nullptr);
    expectRect(kills->rect, {0.11f * W, 0.16f * H, 0.07f * W, 0.1f * H}, "kill counter");
    // The frame is drawn over the fill.
    EXPECT_GT(s.drawn("HudHealthFrame")->order, s.drawn("HudHealthGreen")->order);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) {
                             // Test names may hold only letters, digits and underscores, so an "x"
                             // joins the two sizes, as in 1280x720.
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

TEST(GamePlayTest, HealthBarBandsAndCues) {
    HudSession s(1280, 720);
    ASSERT_TRUE(s.ok);
    s.frames(2);
    // 239.04 / 1.23 is about 194.3, the fill at 1000 health. At 750 it is three quarters of that,
    // about 145.8.
    const float fullWidth = 0.332f * 720 / 1.23f;
    // The rows sit on both sides of the colour edge: 501 is still green and 500 is yellow. They
    // must stay in falling order, because the cue counted after the loop belongs to the first drop
    // to 500.
    struct Band {
        float health;
        const char* fill;
        float widthFraction;
    } bands[] = {
        {1000, "HudHealthGreen", 1.f}, {750, "HudHealthGreen", 0.75f}, {501, "HudHealthGreen", 0.501f},
        {500, "HudHealthYellow", 0.5f}, {250, "HudHealthYellow", 0.25f}, {201, "HudHealthYellow", 0.201f},
    };
    for (const Band& b : bands) {
        GamePlay::playerHealth = b.health;
        s.frames(1);
        const GuiDrawCommand* fill = s.drawn(b.fill);
        ASSERT_NE(fill, nullptr) << b.health;
        EXPECT_NEAR(fill->rect.width, fullWidth * b.widthFraction, 0.01f) << b.health;
    }
    // The need-cover call came once, when health first fell to 500.
    EXPECT_EQ(s.sounds().playedClip("NeedCover").size(), 2u);  // the one-shot object and the HUD's own source

    // At 200 and below the red fill blinks with the game time's second.
    GamePlay::playerHealth = 200;
    int shown = 0, hidden = 0;
    for (int i = 0; i < 60; ++i) {
        s.frames(1);
        // Read after the frame, so this is the time the fill was drawn with: at 3.25 it shows, at
        // 3.75 it is hidden.
        double t = s.engine.time().time();
        bool visible = s.drawn("HudHealthRed") != nullptr;
        EXPECT_EQ(visible, t - std::floor(t) < 0.5) << t;
        (visible ? shown : hidden)++;
    }
    // Both counts are checked so that a fill that stays on, or stays off, cannot pass merely
    // because the clock never crossed half a second.
    EXPECT_GT(shown, 20);
    EXPECT_GT(hidden, 20);
    // Falling on into the red band does not repeat the cue.
    EXPECT_EQ(s.sounds().playedClip("NeedCover").size(), 2u);
}

TEST(GamePlayTest, StoredCoinsAreAddedToTheAuthoredCountAtStart) {
    // The HUD adds the stored coins to its own field when it starts: 7 stored and 5 authored make
    // 12.
    struct Case {
        bool stored;
        int storedCoins;
        int authored;
        int expected;
    } cases[] = {
        {false, 0, 5, 10},  // the read's default is the field's own value
        {true, 7, 5, 12},
        {true, 40, 0, 40},
    };
    for (const Case& c : cases) {
        // The addition happens once, at the HUD's start, so each case needs a session of its own.
        HudSession s(1280, 720);
        ASSERT_TRUE(s.ok);
        // Has to be stored before the first frame, when the HUD reads it.
        if (c.stored) s.engine.prefs().setInt("Coins", c.storedCoins);
        s.hud().coinss = c.authored;  // before the HUD's start, as a scene would author it
        s.frames(1);
        EXPECT_EQ(s.hud().coinss, c.expected);
        EXPECT_NE(s.label(std::to_string(c.expected)), nullptr);
    }
}

// Two frames let the HUD start before a test touches it. The player pointer belongs to the scene
// loaded at that moment, so the two controls helpers are not for use after a restart has reloaded
// the level.
struct PauseFixture : ::testing::Test {
    HudSession s{1280, 720};
    platform::SceneObject* player = nullptr;
    void SetUp() override {
        ASSERT_TRUE(s.ok);
        s.frames(2);
        player = s.engine.find("Player");
        ASSERT_NE(player, nullptr);
    }
    bool controlsEnabled() {
        return player->getComponent<FirstPersonController>()->enabled() &&
               player->getComponent<FirstPersonInput>()->enabled() &&
               player->getComponent<game::GunHanddle>()->enabled();
    }
    // Not simply the negation of controlsEnabled(), which would already hold with one of the three
    // components off. Here all three must be off.
    bool controlsDisabled() {
        return !player->getComponent<FirstPersonController>()->enabled() &&
               !player->getComponent<FirstPersonInput>()->enabled() &&
               !player->getComponent<game::GunHanddle>()->enabled();
    }
    // Taps the rectangle the HUD itself reports, so the tests follow the button if its place
    // changes.
    void pause() { s.tap(s.hud().pauseButtonRect()); }
};

TEST_F(PauseFixture, PauseStopsTimeAndResumeGivesItBack) {
    pause();
    EXPECT_TRUE(GamePlay::isPause);
    EXPECT_EQ(s.engine.time().timeScale(), 0.f);
    EXPECT_TRUE(controlsDisabled());
    EXPECT_NE(s.drawn("HudTitlePaused"), nullptr);
    EXPECT_NE(s.drawn("DimScreen"), nullptr);
    EXPECT_EQ(s.drawn("HudHealthFrame"), nullptr);  // the playing HUD gives way to the dialog
    EXPECT_NE(s.label("0"), nullptr);                // the coins stay
    double frozen = s.engine.time().time();
    // Frames go on while the game clock stands still, which is also why the dialog can still take
    // the Resume tap at time scale 0.
    s.frames(90);
    EXPECT_EQ(s.engine.time().time(), frozen);
    EXPECT_TRUE(GamePlay::isPause);

    s.tap(s.hud().resumeButtonRect());
    EXPECT_FALSE(GamePlay::isPause);
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);
    EXPECT_TRUE(controlsEnabled());
    s.frames(30);
    // Time carries on from the value it was frozen at, without a jump back to zero.
    EXPECT_GT(s.engine.time().time(), frozen + 0.4);
    EXPECT_NE(s.drawn("HudHealthFrame"), nullptr);
}

// A helicopter drains the player while it attacks; not while the pause
// dialog is up. (The range's helicopter holds its attack back: it is let go
// here.)
TEST_F(PauseFixture, APausedLevelLosesNoHealthToItsHelicopter) {
    auto* attack = s.engine.findObjectOfType<game::HeliCopterAI>();
    ASSERT_NE(attack, nullptr);
    attack->setEnabled(true);
    GamePlay::playerHealth = 1000;  // whatever the rest of the range took
    s.frames(5);
    ASSERT_LT(GamePlay::playerHealth, 1000.f) << "the attack drains";
    pause();
    const float paused = GamePlay::playerHealth;
    s.frames(90);
    EXPECT_EQ(GamePlay::playerHealth, paused);
    s.tap(s.hud().resumeButtonRect());
    s.frames(5);
    EXPECT_LT(GamePlay::playerHealth, paused) << "and drains again once resumed";
}

TEST_F(PauseFixture, RestartReloadsTheLevelAndKeepsItsCoins) {
    // Restart stores these 40, and the new HUD adds them to its authored count of 0, so the total
    // is 40 again and not doubled.
    s.hud().coinss = 40;
    GamePlay::playerHealth = 600;
    pause();
    s.hud().total = 99;  // marks this HUD: the reloaded one has the authored target
    s.tap(s.hud().restartButtonRect());
    EXPECT_TRUE(s.log.contains("Restart"));
    EXPECT_EQ(s.engine.prefs().getInt("Coins"), 40);
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);
    EXPECT_FALSE(GamePlay::isPause);
    s.frames(1);  // the reloaded level's HUD starts
    EXPECT_EQ(s.engine.activeSceneName(), "RangeHud");
    EXPECT_EQ(s.hud().total, 5);
    EXPECT_EQ(s.hud().coinss, 40);
    // Health is static and would stay at 600 through a reload, so the starting HUD has to set it
    // back to full.
    EXPECT_EQ(GamePlay::playerHealth, 1000.f);
}

TEST_F(PauseFixture, MenuLeavesForTheMenuWithThePauseFlagStillUp) {
    s.hud().coinss = 40;
    pause();
    s.tap(s.hud().menuButtonRect());
    // Only the request for the menu scene is checked; no further frame is run here.
    EXPECT_TRUE(s.sceneRequested(GamePlay::kMenuScene));
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);
    EXPECT_TRUE(GamePlay::isPause);
    // Leaving from the pause dialog does not store the coins, whereas Restart does.
    EXPECT_FALSE(s.engine.prefs().hasKey("Coins"));
}

TEST_F(PauseFixture, GameOverAtZeroHealth) {
    s.hud().coinss = 75;
    // Score and stored best are set before health reaches zero, because the very next frame
    // compares them: 30 beats 20 and replaces it.
    GamePlay::score = 30;
    s.engine.prefs().setInt("bestScore", 20);
    GamePlay::playerHealth = 0;
    s.frames(1);
    const float W = 1280, H = 720;
    const GuiDrawCommand* title = s.drawn("HudTitleGameOver");
    ASSERT_NE(title, nullptr);
    expectRect(title->rect, {0.27f * W, 0.1f * H, 0.4f * W, 0.12f * H}, "game-over title");
    EXPECT_NE(s.drawn("DimScreen"), nullptr);
    EXPECT_EQ(s.drawn("HudHealthFrame"), nullptr);
    EXPECT_EQ(s.engine.time().timeScale(), 0.f);
    EXPECT_EQ(s.engine.prefs().getInt("Coins"), 75);
    EXPECT_EQ(s.engine.prefs().getInt("bestScore"), 30);
    EXPECT_EQ(s.hud().bestScore, 30);
    EXPECT_TRUE(s.log.contains("Death Add"));

    // However long it shows: one game-over sound, and a lower score leaves the best alone.
    GamePlay::score = 10;
    s.frames(120);
    EXPECT_EQ(s.sounds().playedClip("GameOver").size(), 2u);
    EXPECT_EQ(s.engine.prefs().getInt("bestScore"), 30);

    // A pause flag raised before death does not hide the overlay.
    GamePlay::isPause = true;
    s.frames(1);
    EXPECT_NE(s.drawn("HudTitleGameOver"), nullptr);
    EXPECT_EQ(s.drawn("HudTitlePaused"), nullptr);

    // Spelled out here: (384, 288), 468 wide and 86.4 high at 1280x720. The width is a fraction of
    // the height, not of the screen's width.
    s.tap({0.3f * W, 0.4f * H, 0.65f * H, 0.12f * H});  // Restart after death
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);
    EXPECT_FALSE(GamePlay::isPause);
    s.frames(1);
    EXPECT_EQ(GamePlay::playerHealth, 1000.f);
    // The 75 coins were stored at death, and the reloaded HUD adds them to its authored 0.
    EXPECT_EQ(s.hud().coinss, 75);
    EXPECT_NE(s.drawn("HudHealthFrame"), nullptr);
}

TEST_F(PauseFixture, MenuAfterDeath) {
    // Health below zero counts as death just as zero does.
    GamePlay::playerHealth = -5;
    s.frames(1);
    // The menu button starts at y 432, below Restart, which ends at 374.4, so the tap cannot hit
    // both.
    s.tap({0.3f * 1280, 0.6f * 720, 0.65f * 720, 0.12f * 720});
    EXPECT_TRUE(s.sceneRequested(GamePlay::kMenuScene));
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);
}

TEST_F(PauseFixture, DialogRectsKeepTheScreenSizeTheHudWasMadeWith) {
    // Resized after the HUD was made. The pause button and health frame keep the old size, so the
    // button stays 128 wide and not 192, while the coin follows the current screen and moves from
    // x 384 to 576.
    s.engine.screen() = {1920, 1080};
    s.frames(1);
    expectRect(s.drawn("HudPauseButton")->rect, {0, 0.02f * 720, 0.1f * 1280, 0.1f * 720}, "pause button");
    expectRect(s.drawn("HudHealthFrame")->rect, {0.12f * 720, 0.048f * 720, 0.332f * 720, 0.043f * 720},
               "health frame");
    expectRect(s.drawn("HudCoin")->rect, {0.3f * 1920, 0.12f * 1080, 0.1f * 1920, 0.1f * 1080}, "coin icon");
}

}  // namespace
}  // namespace hud_test
