// Adverts, social screens, the package query and the application controls,
// through the Services system of a headless engine.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Runs a headless TestEngine frame by frame and checks what its services record, show and keep.
// ServiceScene supplies the engine and a reference to its Services, from which the tests reach
// adverts, social screens, package queries and application controls. Time moves only when a test
// steps the engine, here by a sixtieth of a second a frame, so frame numbers and durations can be
// worked out by counting steps. Requests take effect on the recording side at once, while timeouts
// and scene loads need further frames.
constexpr float kFrame = 1.f / 60.f;

struct ServiceScene {
    testsupport::TestEngine engine;
    // Has to stay below engine: members are initialised in declaration order, and this reference
    // is taken from the engine.
    Services& services = engine.services();
};

TEST(Adverts, RequestsAreRecordedWithTheirFrame) {
    ServiceScene s;
    s.engine.runFrames(3, kFrame);
    s.services.ads().showBanner();
    s.engine.step(kFrame);
    s.services.ads().ShowPanelAdvert();
    s.services.ads().ShowPanelAdvert();

    const auto& r = s.services.ads().requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, AdRequestKind::ShowBanner);
    // Frames count from 0, so after frames 0, 1 and 2 a request made between steps carries number
    // 3, and one made a step later carries 4.
    EXPECT_EQ(r[0].frame, 3u);
    EXPECT_EQ(r[1].kind, AdRequestKind::PanelAdvert);
    EXPECT_EQ(r[1].frame, 4u);
    EXPECT_EQ(s.services.ads().count(AdRequestKind::PanelAdvert), 2);
}

TEST(Adverts, ThePlaceholderShowsTheBannerAndBrieflyThePanel) {
    ServiceScene s;
    AdService& ads = s.services.ads();
    EXPECT_FALSE(ads.placeholder().banner);
    ads.showBanner();
    ads.ShowPanelAdvert();
    EXPECT_TRUE(ads.placeholder().banner);
    EXPECT_TRUE(ads.placeholder().panelAdvert);

    s.engine.time().setTimeScale(0);  // a paused game still sees the box go
    // Converts the panel's seconds into frames and adds two, which absorbs the cut to int and
    // rounding in the summed frame times. A duration of 2 seconds would give 122 frames.
    s.engine.runFrames(int(AdService::kPanelSeconds * 60) + 2, kFrame);
    EXPECT_FALSE(ads.placeholder().panelAdvert);
    // The banner has no time limit and stays until hideBanner.
    EXPECT_TRUE(ads.placeholder().banner);

    ads.ShowPanelAdvert();
    ads.dismissPanelAdvert();
    EXPECT_FALSE(ads.placeholder().panelAdvert);
    ads.hideBanner();
    EXPECT_FALSE(ads.placeholder().banner);
}

TEST(SocialScreensTest, RequestsAreRecordedAndLogged) {
    ServiceScene s;
    LogCapture log;
    s.services.social().showLeaderboard();
    s.services.social().showAchievements();
    s.services.social().showAchievements();
    EXPECT_EQ(s.services.social().count(SocialScreen::Leaderboard), 1);
    EXPECT_EQ(s.services.social().count(SocialScreen::Achievements), 2);
    EXPECT_TRUE(log.contains("leaderboard"));
    EXPECT_TRUE(log.contains("achievements"));
}

TEST(PackageQueryTest, TheDesktopHasNoOtherApps) {
    ServiceScene s;
    EXPECT_FALSE(s.services.packages().isPackageInstalled("com.example.other"));
    // A query is recorded whatever its answer, here a no.
    EXPECT_EQ(s.services.packages().queries(), std::vector<std::string>{"com.example.other"});
}

TEST(PackageQueryTest, InstalledPackagesAndFailingQueriesCanBeSetUp) {
    ServiceSettings settings;
    settings.packages.installed = {"com.example.shared"};
    testsupport::TestEngine engine{{.services = settings}};
    PackageQuery& q = engine.services().packages();
    EXPECT_TRUE(q.isPackageInstalled("com.example.shared"));
    EXPECT_FALSE(q.isPackageInstalled("com.example.other"));
    q.setInstalled("com.example.other", true);
    q.setInstalled("com.example.shared", false);
    EXPECT_TRUE(q.isPackageInstalled("com.example.other"));
    EXPECT_FALSE(q.isPackageInstalled("com.example.shared"));

    q.failQueriesWith("no activity");
    // Caught by hand because the message is checked as well as the type. FAIL is reached only if
    // the query returns normally.
    try {
        q.isPackageInstalled("com.example.other");
        FAIL() << "expected PackageQueryError";
    } catch (const PackageQueryError& e) {
        EXPECT_STREQ(e.what(), "no activity");
    }
    q.failQueriesWith("");
    // Queries answer again, and the package marked installed before the failure is still there.
    EXPECT_TRUE(q.isPackageInstalled("com.example.other"));
}

TEST(AppControlTest, TheBusyIndicatorShowsUntilTheFrameAfterASceneLoad) {
    ServiceScene s;
    s.engine.scenes().add("Level", [](std::string&) { return SceneBuild([](Engine&) {}); });
    s.engine.scenes().add("Menu", [](std::string&) { return SceneBuild([](Engine&) {}); });
    ASSERT_TRUE(s.engine.startScene("Level"));
    AppControl& app = s.services.app();
    app.setBusyIndicatorStyle(BusyIndicatorStyle::Large);
    app.startBusyIndicator();
    // This only asks for the load. The first step below finishes it with the indicator still up,
    // and the second step takes the indicator down.
    s.engine.loadScene("Menu");
    s.engine.step(kFrame);  // the load happens at the end of this frame
    EXPECT_EQ(s.engine.activeSceneName(), "Menu");
    EXPECT_TRUE(app.busyIndicatorShown()) << "still up for the new scene's first frame";
    s.engine.step(kFrame);
    EXPECT_FALSE(app.busyIndicatorShown());
    // Hiding the indicator leaves the chosen style in place for the next start.
    EXPECT_EQ(app.busyIndicatorStyle(), BusyIndicatorStyle::Large);

    app.startBusyIndicator();
    s.engine.runFrames(5, kFrame);
    EXPECT_TRUE(app.busyIndicatorShown()) << "without a load it stays until stopped";
    app.stopBusyIndicator();
    EXPECT_FALSE(app.busyIndicatorShown());
}

TEST(AppControlTest, QuitCursorAndFrameRateRequestsAreKept) {
    ServiceScene s;
    AppControl& app = s.services.app();
    EXPECT_FALSE(app.quitRequested());
    EXPECT_EQ(app.targetFrameRate(), -1);
    EXPECT_TRUE(app.cursorVisible());
    app.requestQuit();
    app.setTargetFrameRate(60);
    app.setCursorVisible(false);
    app.setCursorLocked(true);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.targetFrameRate(), 60);
    EXPECT_FALSE(app.cursorVisible());
    EXPECT_TRUE(app.cursorLocked());
}

TEST(ServicesSystem, TheRunningEngineServicesAreReachable) {
    {
        // An engine without the Services system leaves nothing for current() to return, so it
        // throws instead of handing out a null.
        Engine bare;
        EXPECT_THROW(Services::current(), MissingReference);
    }
    ServiceScene s;
    // Comparing addresses shows it is the same object, not an equal copy.
    EXPECT_EQ(&Services::current(), &s.services);
    Services::current().ads().ShowPanelAdvert();
    EXPECT_EQ(s.services.ads().count(AdRequestKind::PanelAdvert), 1);
}

}  // namespace
