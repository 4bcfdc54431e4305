// The main menu: its buttons, the volumes its settings page stores, the
// store pages it opens, and the front-end music across scene changes.
#include "frontend/FrontEndSession.h"

#include "frontend/menu/DonotDes.h"
#include "app/PauseKey.h"
#include "frontend/settings/SettingsPage.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentSystem.h"

namespace frontend_test {
namespace {

// Drives the main menu with taps and key presses, then reads the effects back from the preference
// store, the advert count, the opened pages and the scene name. Each test starts from its own boot
// at the menu, so nothing carries over between tests, while steps inside one test build on each
// other. The menu's panels are scene objects addressed by path, but the settings page is drawn by
// the immediate GUI and is pressed by its text. The path prefixes end in a slash so that a
// control's name can be appended directly.
const std::string kPanel = "MenuCanvas/PanelMenu/";
const std::string kSettings = "MenuCanvas/PanelSettings/Panel/";
const std::string kPolicy = "MenuCanvas/PanelPolicy/Panel/";

class MenuTest : public FrontEndSession {
protected:
    void SetUp() override {
        boot("Menu");
        frames(2);
    }
    // A running total since boot, so tests that look at one press take the difference around it.
    int panelAdverts() { return ads().count(AdRequestKind::PanelAdvert); }
    const BuildSettings& build() { return engine().system<ContentSystem>().settings(); }
};

TEST_F(MenuTest, AFreshInstallStoresTheSliderVolumesAndShowsTheBalance) {
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 1.f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.7f);
    // Sound is 1 and Music is 0.7, so the two differ and this shows which one drives the master
    // volume.
    EXPECT_FLOAT_EQ(masterVolume(), 0.7f) << "the menu plays at the music volume";
    EXPECT_EQ(ads().count(AdRequestKind::ShowBanner), 1);
    EXPECT_EQ(textOf("MenuCanvas/CoinsBox/Coins"), "0");
    EXPECT_TRUE(shown(kPanel + "Play"));
    // The check is on activity in the hierarchy, so an inactive parent panel is enough to make
    // this false.
    EXPECT_FALSE(shown(kSettings + "OK"));
}

TEST_F(MenuTest, TheSettingsPageWritesTheVolumesAndTheSlidersFollowThem) {
    tap(kPanel + "Setting");
    auto* page = object("MenuCanvas/PanelSettings").getComponent<game::SettingsPage>();
    ASSERT_TRUE(page->shown());
    EXPECT_FALSE(shown(kPanel + "Play"));
    pressGui("Sound");
    // The rows: master, sound, music; each with its own arrows.
    pressGui("<", 1);
    // The index counts from 0, so 1 is the sound row and 2 the music row. Each press steps by 0.1:
    // two take sound from 1.0 to 0.8, one takes music from 0.7 to 0.6.
    pressGui("<", 1);
    pressGui("<", 2);
    EXPECT_NEAR(prefs().getFloat("Sound"), 0.8f, 1e-4f);
    EXPECT_NEAR(prefs().getFloat("Music"), 0.6f, 1e-4f);
    EXPECT_NEAR(masterVolume(), 0.6f, 1e-4f) << "the menu plays at the music volume at once";
    frames(2);
    EXPECT_NEAR(prefs().getFloat("Music"), 0.6f, 1e-4f) << "the menu's own mirroring keeps what the page set";
    // Sampled here because opening the page has already shown an advert of its own.
    const int adverts = panelAdverts();
    pressGui("Back");
    EXPECT_FALSE(page->shown());
    EXPECT_TRUE(shown(kPanel + "Play"));
    EXPECT_EQ(panelAdverts() - adverts, 1) << "Back is the panel's OK";

    // Back to the menu later: the volumes stay what the player set.
    engine().loadScene("SelectScene");
    frames(2);
    engine().loadScene("Menu");
    frames(2);
    // The settings panel is closed here; the lookup by path finds inactive objects too.
    EXPECT_NEAR(object(kSettings + "SoundSlider").getComponent<UISlider>()->value(), 0.8f, 1e-4f);
    EXPECT_NEAR(prefs().getFloat("Sound"), 0.8f, 1e-4f);
    EXPECT_NEAR(masterVolume(), 0.6f, 1e-4f);
}

TEST_F(MenuTest, EscapeOnTheSettingsPageGoesBackToTheMenu) {
    engine().addSystem<EscapeHook>(engine(), [this] { app::togglePause(engine()); });
    tap(kPanel + "Setting");
    auto* page = object("MenuCanvas/PanelSettings").getComponent<game::SettingsPage>();
    ASSERT_TRUE(page->shown());
    engine().system<Input>().pressKey("escape");
    frames(1);
    engine().system<Input>().releaseKey("escape");
    frames(1);
    EXPECT_FALSE(page->shown());
    EXPECT_TRUE(shown(kPanel + "Play"));
}

TEST_F(MenuTest, EveryButtonButPolicyAndTheStorePagesShowsThePanelAdvertFirst) {
    struct Case {
        std::string button;
        bool advert;
    };
    // The presses share one session, so each case has to leave the menu panel showing for the
    // next.
    for (const Case& c : {Case{"Setting", true}, Case{"Policy", false}, Case{"Rate", false}, Case{"More", false}}) {
        const int before = panelAdverts();
        tap(kPanel + c.button);
        EXPECT_EQ(panelAdverts() - before, c.advert ? 1 : 0) << c.button;
        if (!shown(kPanel + "Play")) {
            const int beforeOk = panelAdverts();
            // The policy panel has a real OK button in the scene, while the settings page has only
            // its drawn Back.
            if (c.button == "Policy") tap(kPolicy + "OK");
            else pressGui("Back");
            EXPECT_EQ(panelAdverts() - beforeOk, 1) << "OK after " << c.button;
            EXPECT_TRUE(shown(kPanel + "Play"));
        }
    }
}

TEST_F(MenuTest, PlayStoresPackOneAndOpensMissionSelection) {
    // Starting from 3 proves that the 1 read below was written by the tap.
    prefs().setInt("Player1", 3);
    tap(kPanel + "Play");
    EXPECT_EQ(prefs().getInt("Player1"), 1);
    EXPECT_EQ(scene(), "SelectScene");
    EXPECT_GE(panelAdverts(), 1);
}

TEST_F(MenuTest, WeaponOpensTheWeaponScreenAndQuitAsksToQuit) {
    // Quit comes first because the request is only recorded and the session runs on, whereas
    // Weapon leaves the menu and its buttons behind.
    tap(kPanel + "Quite");
    EXPECT_TRUE(services().app().quitRequested());
    tap(kPanel + "Weapon");
    EXPECT_EQ(scene(), "SelectGunNew");
}

TEST_F(MenuTest, StoreAndPolicyPagesComeFromTheBuildSettings) {
    tap(kPanel + "Rate");
    tap(kPanel + "More");
    tap(kPanel + "Policy");
    tap(kPolicy + "ReadPolicy");
    const auto& opened = services().browser().opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], build().web.storeBase + "/store/apps/details?id=" + build().apps.applicationId);
    EXPECT_EQ(opened[1], build().web.storeBase + "/store/apps/dev?id=" + build().apps.developerId);
    EXPECT_EQ(opened[2], build().web.privacyPolicy);
}

TEST_F(MenuTest, TheMusicPlaysOnThroughTheFrontEndAndFadesInALevel) {
    // Looked up afresh on each call, since returning to the menu replaces the object and a kept
    // pointer would go stale.
    auto music = [&] { return engine().find("FrontEndMusic")->getComponent<AudioSource>(); };
    ASSERT_TRUE(music()->isPlaying());
    tap(kPanel + "Play");
    ASSERT_EQ(scene(), "SelectScene");
    frames(2);
    ASSERT_NE(engine().find("FrontEndMusic"), nullptr) << "the music object outlives the load";
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_FLOAT_EQ(music()->volume(), 1.f);

    engine().loadScene("Range");
    frames(1);  // the frame that loads the range
    frames(100);
    // A step of 0.005 over 100 frames takes the volume from 1 to about 0.5, and 200 frames take it
    // to 0.
    EXPECT_NEAR(music()->volume(), 1.f - 100 * game::DonotDes::kFadeStep, 1e-4f) << "0.005 a frame";
    frames(100);
    EXPECT_NEAR(music()->volume(), 0.f, 1e-5f) << "silent after 200 frames";
    // The tolerance above allows for rounding over 200 subtractions; one more frame must land on
    // exactly 0 and not go below it.
    frames(1);
    EXPECT_EQ(music()->volume(), 0.f);

    engine().loadScene("Menu");
    frames(2);
    int copies = 0;
    for (SceneObject* o : engine().rootObjects())
        if (o->name() == "FrontEndMusic" && !o->isPendingDestroy()) ++copies;
    EXPECT_EQ(copies, 1) << "the menu's copy replaces the one that persisted";
    EXPECT_FLOAT_EQ(music()->volume(), 1.f);
}

}  // namespace
}  // namespace frontend_test
