// The weapon screen: tabs, unlocking with the coin balance, choosing a pack,
// and what of it outlives the program.
#include "frontend/FrontEndSession.h"

#include "frontend/selection/SelectGunNew.h"

namespace frontend_test {
namespace {

// Plays the weapon shop through its buttons and compares three views of the same state: the stored
// preferences, the coin text and which locked or unlocked parts are shown. openWith seeds the
// balance and boots the shop; pack and launcher build the object paths that tap and shown take.
// Purchases go from the button to the shop component and on to the preferences, where the tests
// read them back.
const std::string kCanvas = "ShopCanvas/";

class WeaponShopTest : public FrontEndSession {
protected:
    // The balance is written into the store before boot, so the shop finds it on its first frame.
    // A null store becomes an empty one in memory, and a given one is taken over by the session.
    // Any balance already in a given store is overwritten.
    void openWith(int coins, std::unique_ptr<PrefStore> store = nullptr) {
        if (!store) store = PrefStore::inMemory();
        store->setInt("CoinsTotal", coins);
        boot("SelectGunNew", {1280, 720}, std::move(store));
        frames(2);
    }
    // The number goes into the path twice: pack(2, "Locked") gives
    // "ShopCanvas/PanelGun/Pack2/GunPack2Locked".
    std::string pack(int n, const char* part) {
        return kCanvas + "PanelGun/Pack" + std::to_string(n) + "/GunPack" + std::to_string(n) + part;
    }
    std::string launcher(int n, const char* part) {
        return kCanvas + "PanelLancher/Lancher" + std::to_string(n) + "/Lancher" + std::to_string(n) + part;
    }
    int balance() { return prefs().getInt("CoinsTotal"); }
};

TEST_F(WeaponShopTest, TheTabsShowOnePanelAtATime) {
    openWith(0);
    EXPECT_TRUE(shown(kCanvas + "PanelGun"));
    EXPECT_FALSE(shown(kCanvas + "PanelLancher"));
    tap(kCanvas + "Lancher");
    EXPECT_TRUE(shown(kCanvas + "PanelLancher"));
    EXPECT_FALSE(shown(kCanvas + "PanelGun"));
    tap(kCanvas + "Coins");
    EXPECT_TRUE(shown(kCanvas + "PanelCoins"));
    EXPECT_FALSE(shown(kCanvas + "PanelLancher"));
    tap(kCanvas + "Gun");
    EXPECT_TRUE(shown(kCanvas + "PanelGun"));
    tap(kCanvas + "Back");
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(WeaponShopTest, AnUnlockTakesThePriceWhenTheBalanceCoversIt) {
    struct Case {
        int coins;
        bool unlocks;
    };
    // The rows stand around the price of 2000: one coin short buys nothing, the exact sum leaves
    // 0, and 2500 leaves 500.
    for (const Case& c : {Case{1999, false}, Case{2000, true}, Case{2500, true}}) {
        openWith(c.coins);
        ASSERT_TRUE(shown(pack(2, "Locked")));
        tap(pack(2, "Locked/Unlock"));
        EXPECT_EQ(prefs().getString("Pack2") == "true", c.unlocks) << c.coins;
        EXPECT_EQ(balance(), c.unlocks ? c.coins - 2000 : c.coins) << c.coins;
        // The text must agree with the stored balance after a refused purchase as well as after a
        // paid one.
        EXPECT_EQ(textOf(kCanvas + "CoinsBox/Coins"), std::to_string(balance()));
        EXPECT_EQ(shown(pack(2, "Unlock")), c.unlocks);
        EXPECT_NE(shown(pack(2, "Locked")), c.unlocks);
    }
}

TEST_F(WeaponShopTest, EveryItemHasItsPriceAndIsPaidForOnce) {
    openWith(30000);
    int expected = 30000;
    // The launcher buttons can be tapped only while their panel is open, so the tab is changed
    // before each group of purchases.
    tap(kCanvas + "Lancher");
    for (int n = 2; n <= 3; ++n) {
        tap(launcher(n, "Locked/Unlock"));
        // priceOf gives an optional-like result that is dereferenced unchecked, so the name built
        // here must be one that has a price.
        expected -= *game::SelectGunNew::priceOf("Lancher" + std::to_string(n));
        EXPECT_TRUE(shown(launcher(n, "Unlocked")));
    }
    tap(kCanvas + "Gun");
    for (int n = 2; n <= 4; ++n) {
        tap(pack(n, "Locked/Unlock"));
        expected -= *game::SelectGunNew::priceOf("Pack" + std::to_string(n));
    }
    EXPECT_EQ(balance(), expected);
    // The literal sum pins the price list itself: the five items cost 24000 together and leave
    // 6000. Without it, a wrong price would pass, as both sides above would use it.
    EXPECT_EQ(expected, 30000 - 2000 - 5000 - 8000 - 3000 - 6000);
    // A second call for a bought item (a stray binding) costs nothing.
    auto* shop = engine().find("WeaponShop")->getComponent<game::SelectGunNew>();
    shop->UnlockPacks("Pack4");
    // A name that matches no pack in the shop must leave the balance alone too.
    shop->UnlockPacks("Pack9");
    EXPECT_EQ(balance(), expected);
}

TEST_F(WeaponShopTest, ChoosingAPackStoresItAndOpensMissionSelection) {
    auto store = PrefStore::inMemory();
    // The unlock is stored before the shop opens, so the pack is shown as owned even with a
    // balance of 0.
    store->setString("Pack3", "true");
    openWith(0, std::move(store));
    ASSERT_TRUE(shown(pack(3, "Unlock")));
    tap(pack(3, "Unlock/Select"));
    EXPECT_EQ(prefs().getInt("Player1"), 3);
    EXPECT_EQ(ads().count(AdRequestKind::PanelAdvert), 1);
    EXPECT_EQ(scene(), "SelectScene");
}

TEST_F(WeaponShopTest, AnUnknownPackNameStillMovesOnAndKeepsTheChoice) {
    openWith(0);
    // A choice made earlier is put in place first, so the check can tell "kept" from "never
    // written".
    prefs().setInt("Player1", 2);
    engine().find("WeaponShop")->getComponent<game::SelectGunNew>()->SelectGun("Pack7");
    frames(1);
    EXPECT_EQ(prefs().getInt("Player1"), 2);
    EXPECT_EQ(ads().count(AdRequestKind::PanelAdvert), 1);
    EXPECT_EQ(scene(), "SelectScene");
}

TEST_F(WeaponShopTest, TheUnlockAndTheChosenPackSurviveARestart) {
    TempFolder folder;
    const auto file = folder.path() / "prefs.db";
    // 6000 coins cover the third pack at 5000, which leaves the 1000 expected after the restart.
    openWith(6000, PrefStore::open(file));
    tap(pack(3, "Locked/Unlock"));
    tap(pack(3, "Unlock/Select"));
    ASSERT_EQ(scene(), "SelectScene");
    shutDown();  // no final save

    // boot is called directly here, because openWith would write the coin balance again and hide
    // whether the old one was kept.
    boot("SelectGunNew", {1280, 720}, PrefStore::open(file));
    frames(2);
    EXPECT_EQ(prefs().getString("Pack3"), "true");
    EXPECT_EQ(prefs().getInt("Player1"), 3);
    EXPECT_EQ(balance(), 1000);
    EXPECT_TRUE(shown(pack(3, "Unlock")));
    EXPECT_FALSE(shown(pack(3, "Locked")));
}

}  // namespace
}  // namespace frontend_test
