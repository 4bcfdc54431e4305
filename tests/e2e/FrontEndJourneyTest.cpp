// A fresh player's way from the logo into the first level, touching only
// what the screens show: the logo gives way to the menu, Play opens mission
// selection with only the first level open, and its button starts it.
#include "frontend/FrontEndSession.h"

#include <set>

#include "frontend/selection/MisionSelectionHandler.h"
#include "weapons/GunHanddle.h"

namespace frontend_test {
namespace {

class FrontEndJourney : public FrontEndSession {
protected:
    std::set<std::string> openLevels() {
        std::set<std::string> open;
        for (int m = 1; m <= 5; ++m)
            for (int l = 1; l <= 5; ++l) {
                const std::string name = game::MisionSelectionHandler::levelName(m, l);
                if (shown("SelectCanvas/" + name)) open.insert(name);
            }
        return open;
    }
    // From mission selection into the first level, through its button.
    void enterFirstLevel() {
        ASSERT_EQ(scene(), "SelectScene");
        tap("SelectCanvas/Mission1Level1");
        frames(2);
        ASSERT_EQ(scene(), "Mission1Level1");
    }
    game::GunHanddle& gunHandle() {
        auto* handle = engine().findObjectOfType<game::GunHanddle>();
        if (!handle) throw MissingReference("the level has no gun handle");
        return *handle;
    }
    // From the menu through Play into mission selection.
    void play() {
        ASSERT_EQ(scene(), "Menu");
        tap("MenuCanvas/PanelMenu/Play");
        frames(1);
        ASSERT_EQ(scene(), "SelectScene");
    }
};

TEST_F(FrontEndJourney, FromTheLogoIntoTheFirstLevel) {
    boot("");  // an empty store, the program's default start
    ASSERT_EQ(scene(), "Logo");
    const double start = engine().time().time();
    ASSERT_TRUE(runUntil([&] { return scene() == "Menu"; }, 6.0));
    EXPECT_NEAR(engine().time().time() - start, 4.0, 0.1);
    frames(2);
    play();
    EXPECT_EQ(openLevels(), std::set<std::string>{"Mission1Level1"});

    enterFirstLevel();
    // A fresh install is not silent in its first level.
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 1.f);
    EXPECT_FLOAT_EQ(masterVolume(), 1.f);
    ASSERT_TRUE(gunHandle().CurrentGun);
    EXPECT_EQ(gunHandle().CurrentGun.get(), gunHandle().player1.front().get()) << "Play arms rifle pack 1";
}

TEST_F(FrontEndJourney, TheSoundVolumeSetOnTheSettingsPageIsTheVolumeOfTheNextLevel) {
    boot("Menu");
    frames(2);
    tap("MenuCanvas/PanelMenu/Setting");
    pressGui("Sound");
    for (int i = 0; i < 6; ++i) pressGui("<", 1);  // the sound row, from 1 down to 0.4
    pressGui("Back");
    const float sound = prefs().getFloat("Sound");
    EXPECT_NEAR(sound, 0.4f, 1e-4f);
    play();
    enterFirstLevel();
    EXPECT_FLOAT_EQ(masterVolume(), sound);
}

TEST_F(FrontEndJourney, ThePackChosenInTheShopIsArmedInTheNextLevel) {
    auto store = PrefStore::inMemory();
    store->setInt("CoinsTotal", 5000);
    boot("Menu", {1280, 720}, std::move(store));
    frames(2);
    tap("MenuCanvas/PanelMenu/Weapon");
    frames(1);
    ASSERT_EQ(scene(), "SelectGunNew");
    tap("ShopCanvas/PanelGun/Pack3/GunPack3Locked/Unlock");
    tap("ShopCanvas/PanelGun/Pack3/GunPack3Unlock/Select");
    frames(1);
    enterFirstLevel();
    ASSERT_TRUE(gunHandle().CurrentGun);
    EXPECT_EQ(gunHandle().CurrentGun.get(), gunHandle().player3.front().get());
    EXPECT_EQ(prefs().getInt("CoinsTotal"), 0);
}

TEST_F(FrontEndJourney, AClearedFirstLevelOpensTheSecond) {
    auto store = PrefStore::inMemory();
    store->setString("Mission1Level1", "true");
    boot("Menu", {1280, 720}, std::move(store));
    frames(2);
    play();
    EXPECT_EQ(openLevels(), (std::set<std::string>{"Mission1Level1", "Mission1Level2"}));
}

}  // namespace
}  // namespace frontend_test
