// Mission 1 as the window draws it (off-screen, 1280x720): each level's
// first frame after the briefing's OK, a clear panel and a game-over panel,
// checked by pixel probes. The levels are played headless up to the moment
// and only the frame looked at is drawn. The frames are saved next to the
// build when a check fails, or always with KEEP_SHOTS set (to look at them).
#include "e2e/MissionSession.h"

#include <array>
#include <cstdlib>
#include <cmath>
#include <memory>

#include "missions/story/DialogueBlackImg.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"
#include "weapons/GunHanddle.h"

namespace mission_test {
namespace {

struct Region {
    int x, y, width, height;  // GUI pixels, origin top-left
};

class MissionScreenshot : public MissionSession {
protected:
    Texture shot(const std::string& name) {
        std::string error;
        auto view = OffscreenView::open(engine, error);
        if (!view) {
            skipped_ = error;
            return Texture(1, 1);
        }
        frames(1);
        Texture t = view->capture();
        shots_.emplace_back(name, t);
        return t;
    }
    void TearDown() override {
        if (!HasFailure() && !std::getenv("KEEP_SHOTS")) return;
        for (const auto& [name, t] : shots_) {
            std::string error;
            writePng(t, std::string(SNIPER_BINARY_DIR) + "/mission_" + name + ".png", error);
        }
    }
    // Takes the story away, as a person does, up to the instructions.
    void throughTheStory() {
        auto& input = engine.system<Input>();
        frames(1);
        while (engine.findObjectOfType<game::DialogueBlackImg>()) {
            input.pressTouch(5, {640, 200});
            frames(1);
            input.releaseTouch(5);
            frames(1);
        }
    }
    // And presses the instructions' OK.
    void throughTheBriefing() {
        throughTheStory();
        tap("InstructionPanel/Box/OK");
    }

    static Color mean(const Texture& t, Region r) {
        double sum[3] = {0, 0, 0};
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                Color c = t.pixel(x, y);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
        double n = double(r.width) * r.height;
        return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
    }
    template <class Test>
    static int count(const Texture& t, Region r, Test test) {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) n += test(t.pixel(x, y)) ? 1 : 0;
        return n;
    }

    std::string skipped_;
    std::vector<std::pair<std::string, Texture>> shots_;
};

float difference(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
bool isWhiteText(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

// The objective counter box at the top, the sky above the horizon, the
// ground below it; and each place looks unlike the others.
TEST_F(MissionScreenshot, EachLevelOpensOnItsOwnPlaceWithTheCounterTimerAndButtons) {
    const std::array<const char*, 5> levels = {"Mission1Level1", "Mission1Level2", "Mission1Level3", "Mission1Level4",
                                               "Mission1Level5"};
    const Region sky{40, 40, 300, 50};        // top left, under no HUD
    const Region ground{300, 640, 200, 70};   // bottom, between the stick and the ammunition count
    const Region counter{440, 30, 210, 40};   // the "0/5" of the objective box
    const Region timer{535, 102, 75, 40};     // "3:00", under the counter
    std::vector<std::pair<Color, Color>> looks;
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        if (engine.activeSceneIndex() < 0) start(level, false);
        else ASSERT_TRUE(engine.startScene(level));
        throughTheBriefing();
        Texture t = shot(level);
        if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
        ASSERT_TRUE(shown("MainPanel"));
        EXPECT_GT(count(t, counter, isWhiteText), 40) << "the objective counter's digits";
        EXPECT_GT(count(t, timer, isWhiteText), 30) << "the timer's digits";
        Color up = mean(t, sky);
        Color down = mean(t, ground);
        EXPECT_GT(difference(up, down), 0.15f) << "sky and ground differ";
        looks.emplace_back(up, down);
    }
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(difference(looks[a].first, looks[b].first) + difference(looks[a].second, looks[b].second), 0.12f)
                << levels[a] << " looks like " << levels[b];
}

TEST_F(MissionScreenshot, TheClearPanelShowsItsTitleAndButtonsOverTheLevel) {
    start("Mission1Level1");
    ASSERT_TRUE(playUntilDecided()) << summary();
    ASSERT_EQ(outcome(), app::bot::Outcome::Cleared);
    frames(10);
    Texture t = shot("clear");
    if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
    auto green = [](Color c) { return c.g > 0.75f && c.r < 0.7f && c.b < 0.5f; };
    EXPECT_GT(count(t, {430, 185, 420, 50}, green), 500) << "the green LEVEL CLEARED title";
    for (int x : {425, 640, 855}) EXPECT_GT(count(t, {x - 60, 458, 120, 26}, isWhiteText), 40) << "button caption at " << x;
    // The panel darkens the level behind it.
    EXPECT_LT(mean(t, {320, 320, 640, 80}).g, 0.3f);
    // Its gold rim is as thick at the sides as at the top, though the panel
    // is far wider than its square texture.
    auto gold = [](Color c) { return c.r > 0.6f && c.g > 0.55f && c.b < 0.6f && c.r > c.b + 0.2f; };
    const int side = count(t, {280, 360, 40, 1}, gold);
    const int top = count(t, {640, 135, 1, 40}, gold);
    EXPECT_GE(side, 3);
    EXPECT_LE(side, 7);
    EXPECT_NEAR(side, top, 1) << "rim " << side << " px at the side, " << top << " at the top";
}

// The pause panel's four captions, and its Settings opening the settings
// page over it.
TEST_F(MissionScreenshot, ThePausePanelOffersTheSettingsPage) {
    start("Mission1Level1", false);
    throughTheBriefing();
    tap("MainPanel/PauseButton");
    ASSERT_TRUE(shown("PausePanel"));
    Texture t = shot("paused");
    if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
    for (const char* button : {"Resume", "Restart", "Menu", "Settings"}) {
        const Rect r = RectTransform::screenRectOf(ui(std::string("PausePanel/Box/") + button));
        const Region caption{static_cast<int>(r.x + r.width * 0.2f), static_cast<int>(720 - r.yMax() + r.height * 0.3f),
                             static_cast<int>(r.width * 0.6f), static_cast<int>(r.height * 0.4f)};
        EXPECT_GT(count(t, caption, isWhiteText), 40) << button;
    }
    tap("PausePanel/Box/Settings");
    Texture page = shot("paused_settings");
    // The page's dark panel covers the pause panel's buttons.
    const Rect resume = RectTransform::screenRectOf(ui("PausePanel/Box/Resume"));
    EXPECT_EQ(count(page, {static_cast<int>(resume.x + 20), static_cast<int>(720 - resume.yMax() + 20), 60, 20}, isWhiteText), 0);
    EXPECT_LT(mean(page, {40, 300, 200, 60}).g, 0.2f);
}

// The briefing panel lies over the level and everything aimed in it: the
// rifle's crosshair does not show through the panel's middle.
TEST_F(MissionScreenshot, TheBriefingCoversTheCrosshair) {
    start("Mission1Level1", false);
    throughTheStory();
    ASSERT_TRUE(shown("InstructionPanel"));
    Texture t = shot("briefing");
    if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
    auto green = [](Color c) { return c.g > 0.5f && c.g > c.r + 0.25f && c.g > c.b + 0.25f; };
    EXPECT_EQ(count(t, {600, 320, 80, 80}, green), 0);
    tap("InstructionPanel/Box/OK");
    Texture playing = shot("briefing_gone");
    EXPECT_GT(count(playing, {600, 320, 80, 80}, green), 20) << "the crosshair itself, once the panel is gone";
}

// Scoped on a 21:9 phone: the level's buttons in the scope's black corners
// (the pause button) stay in sight over it, and the screen's sides beside
// the scope's square are black, not the magnified view going on.
TEST_F(MissionScreenshot, TheScopeLeavesItsCornerButtonsInSightAndAWideScreensSidesBlack) {
    const int w = 2520, h = 1080;
    engine.screen() = {w, h};
    start("Mission1Level1", false);
    throughTheBriefing();
    auto* guns = engine.findObjectOfType<game::GunHanddle>();
    ASSERT_NE(guns, nullptr);
    guns->ZoomToggleMy();
    frames(30);
    Texture t = shot("scoped_wide");
    if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
    ASSERT_EQ(t.width(), w);
    const int side = static_cast<int>((w - 1.8f * h) / 2);
    // Between the weapon switch and the aim button on the left, and below the
    // zoom buttons on the right: nothing but the black.
    for (Region band : {Region{20, 150, side - 40, 150}, Region{w - side + 20, 430, side - 40, 150}}) {
        Color c = mean(t, band);
        EXPECT_LT(c.r + c.g + c.b, 0.05f) << "black beside the scope at x " << band.x;
    }
    const Rect pause = RectTransform::screenRectOf(ui("MainPanel/PauseButton"));
    const Region icon{static_cast<int>(pause.x), static_cast<int>(h - pause.yMax()), static_cast<int>(pause.width),
                      static_cast<int>(pause.height)};
    ASSERT_LT(icon.x + icon.width, w);
    EXPECT_GT(count(t, icon, isWhiteText), 100) << "the pause button's bars, in the scope's black corner";
}

TEST_F(MissionScreenshot, TheGameOverPanelShowsItsRedTitleWhenTheSoldiersGetThrough) {
    start("Mission1Level5", false);
    throughTheBriefing();
    ASSERT_TRUE(playUntilDecided()) << summary();
    ASSERT_EQ(outcome(), app::bot::Outcome::Over);
    Texture t = shot("over");
    if (!skipped_.empty()) GTEST_SKIP() << "no GL context: " << skipped_;
    auto red = [](Color c) { return c.r > 0.8f && c.g < 0.5f && c.b < 0.4f; };
    EXPECT_GT(count(t, {430, 185, 420, 50}, red), 500) << "the red MISSION FAILED title";
    EXPECT_GT(count(t, {580, 458, 120, 26}, isWhiteText), 40) << "the MENU caption";
    EXPECT_FALSE(shown("MainPanel"));
}

}  // namespace
}  // namespace mission_test
