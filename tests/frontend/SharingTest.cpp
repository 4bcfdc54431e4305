// The sharing overlay on the menu and the two app-query components: which
// addresses they open, from the build settings, and when.
#include "frontend/FrontEndSession.h"

#include "frontend/share/CoinsManager.h"
#include "frontend/share/ShareFB.h"
#include "frontend/share/openOtherApp.h"
#include "platform/content/ContentSystem.h"
#include "platform/services/Browser.h"

namespace frontend_test {
namespace {

// Presses the share overlay at the screen fractions where its controls are drawn and compares the
// addresses the browser service recorded with ones built from the build settings. The overlay's
// other-apps page closes after each choice, so tests have to open it again every time. The
// app-query components are not driven by taps: a test adds them to the running scene, steps a
// frame and counts what was opened. The record of opened pages grows through a test, so expected
// counts are running totals.
class SharingTest : public FrontEndSession {
protected:
    void SetUp() override {
        boot("Menu");
        frames(2);
    }
    const BuildSettings& build() { return engine().system<ContentSystem>().settings(); }
    // For an app id of "a" the address ends in "details?id=a", followed by "&hl=en" when the
    // English page is asked for.
    std::string store(const std::string& app, bool english) {
        return build().web.storeBase + "/store/apps/details?id=" + app + (english ? "&hl=en" : "");
    }
    game::ShareFB& overlay() { return *engine().find("ShareOverlay")->getComponent<game::ShareFB>(); }
    const std::vector<std::string>& opened() { return services().browser().opened(); }
    template <class T>
    T& addToScene(const char* name) {
        return *engine().createObject(name).addComponent<T>();
    }
};

TEST_F(SharingTest, ShareOpensTheSharePageOfTheSharedAppsStorePage) {
    // Fractions are measured from the top left. At 1280x720 the centre is 0.07 * 1280 = 89.6
    // across and 0.175 * 720 = 126 down.
    tapFraction(0.02f, 0.14f, 0.1f, 0.07f);
    ASSERT_EQ(opened().size(), 1u);
    // The store page is the share address's one parameter, percent-encoded
    // whole (its own "hl" included).
    EXPECT_EQ(opened()[0],
              build().web.sharePrefix + platform::percentEncodeComponent(store(build().apps.sharedApp, true)));
    // This is "&hl=en" encoded. Left as it is, the ampersand would end the store address and make
    // "hl" a parameter of the share page.
    EXPECT_NE(opened()[0].find("%26hl%3Den"), std::string::npos) << opened()[0];
    EXPECT_EQ(scene(), "Menu") << "the menu button beneath was not pressed";
}

TEST_F(SharingTest, LeaderboardAndAchievementsAskForThePlatformScreens) {
    tapFraction(0.39f, 0.01f, 0.1f, 0.2f);
    tapFraction(0.52f, 0.01f, 0.1f, 0.17f);
    EXPECT_EQ(services().social().count(SocialScreen::Leaderboard), 1);
    EXPECT_EQ(services().social().count(SocialScreen::Achievements), 1);
}

TEST_F(SharingTest, TheOtherAppsPageOpensEachAppAndHidesAtOnce) {
    // Two columns by three rows, each tile given as x, y, width and height; app 1 uses index 0.
    const float tiles[6][4] = {{0.01f, 0.15f, 0.5f, 0.25f},  {0.53f, 0.15f, 0.47f, 0.25f}, {0.01f, 0.47f, 0.5f, 0.25f},
                               {0.53f, 0.47f, 0.47f, 0.25f}, {0.01f, 0.75f, 0.5f, 0.25f},  {0.53f, 0.75f, 0.47f, 0.25f}};
    for (int app = 1; app <= 6; ++app) {
        tapFraction(0.8f, 0.01f, 0.15f, 0.1f);
        ASSERT_TRUE(overlay().isTopGames) << "the more-games button opens the page";
        const auto& t = tiles[app - 1];
        tapFraction(t[0], t[1], t[2], t[3]);
        EXPECT_FALSE(overlay().isTopGames) << app;
        ASSERT_EQ(opened().size(), static_cast<size_t>(app));
        // App 1 is the exception: its address has no language part, while apps 2 to 6 carry it.
        EXPECT_EQ(opened().back(), store(build().apps.otherApps[app - 1], app != 1)) << app;
    }
    EXPECT_EQ(scene(), "Menu");
    EXPECT_EQ(ads().count(AdRequestKind::PanelAdvert), 0) << "no menu button under the page was pressed";

    tapFraction(0.8f, 0.01f, 0.15f, 0.1f);
    // Cleared so that the count below covers this one tap.
    log.clear();
    tapFraction(0.15f, 0.01f, 0.1f, 0.1f);
    EXPECT_FALSE(overlay().isTopGames);
    EXPECT_EQ(log.count("Back"), 1);
}

TEST_F(SharingTest, TheAppQueriesOpenOtherAppOnesPageByTheirRules) {
    const std::string appOne = store(build().apps.otherApps[0], false);
    // On the desktop nothing is installed.
    addToScene<game::openOtherApp>("Query1");
    // The component does its query as frames run, so its effects can be read only after this step.
    frames(1);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(log.count("False"), 1);
    EXPECT_GE(log.count(" ********LaunchOtherApp "), 2);

    // This component opens the page when the shared app is installed; the coins component below
    // works the other way and opens it when other app 2 is missing.
    services().packages().setInstalled(build().apps.sharedApp, true);
    addToScene<game::openOtherApp>("Query2");
    frames(1);
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], appOne);
    EXPECT_EQ(log.count("True"), 1);

    addToScene<game::CoinsManager>("Coins1");
    frames(1);
    ASSERT_EQ(opened().size(), 2u) << "other app 2 is not installed";
    EXPECT_EQ(opened()[1], appOne);
    EXPECT_TRUE(log.contains("Bundle" + build().apps.otherApps[1]));

    services().packages().setInstalled(build().apps.otherApps[1], true);
    addToScene<game::CoinsManager>("Coins2");
    frames(1);
    // The total stays at 2, which also shows that the objects added earlier do not open their
    // pages again.
    EXPECT_EQ(opened().size(), 2u);

    // Other app 2 is still marked as installed, so the third page can come only from the failed
    // query.
    services().packages().failQueriesWith("bridge down");
    addToScene<game::CoinsManager>("Coins3");
    frames(1);
    EXPECT_TRUE(log.contains("exceptionbridge down"));
    EXPECT_EQ(opened().size(), 3u) << "a failed query counts as not installed";
}

}  // namespace
}  // namespace frontend_test
