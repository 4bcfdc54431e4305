// Mission selection: which levels open from the stored clear flags, what a
// level button and a lock do, and the way back to the menu.
#include "frontend/FrontEndSession.h"

#include <set>

#include "frontend/selection/MisionSelectionHandler.h"

namespace frontend_test {
namespace {

using game::MisionSelectionHandler;

// Checks mission selection by storing clear flags, booting straight into the screen and reading
// which buttons and locks show. The flags go into the store before it is handed to the boot, so
// the screen finds them from its first frame. Opening the screen again replaces the whole engine,
// which lets one test run through many sets of flags without leftovers. The remaining tests tap
// cells and look at the scene name and the advert count.
class MissionSelectionTest : public FrontEndSession {
protected:
    // Opens the screen with these clear flags stored (key -> text).
    void openWith(const std::vector<std::pair<std::string, std::string>>& flags) {
        auto store = PrefStore::inMemory();
        for (const auto& [key, value] : flags) store->setString(key, value);
        boot("SelectScene", {1280, 720}, std::move(store));
        frames(2);
    }
    // For example, mission 1, level 2 with the lock gives "SelectCanvas/Mission1Level2Lock".
    std::string cell(int m, int l, bool lock = false) {
        return "SelectCanvas/" + MisionSelectionHandler::levelName(m, l) + (lock ? "Lock" : "");
    }
    // The levels whose buttons show, checked against their lock overlays.
    std::set<std::string> openLevels() {
        std::set<std::string> open;
        for (int m = 1; m <= 5; ++m)
            for (int l = 1; l <= 5; ++l) {
                const bool button = shown(cell(m, l));
                // Two booleans that must differ: showing both the button and its lock, or neither,
                // fails.
                EXPECT_NE(button, shown(cell(m, l, true))) << "button and lock of " << m << "/" << l;
                if (button) open.insert(MisionSelectionHandler::levelName(m, l));
            }
        return open;
    }
};

TEST_F(MissionSelectionTest, EachLevelOpensOnTheFlagOfTheOneBeforeIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> flags;
        std::set<std::string> open;
    };
    // Mission 1 level 1 is open in every case, and any other level needs the exact text "true" on
    // the one before it. The fifth level leads into the next mission, so Mission1Level5 opens
    // Mission2Level1; Mission5Level5 is the last cell and opens nothing.
    const std::vector<Case> cases = {
        {"a fresh install", {}, {"Mission1Level1"}},
        {"level 1 cleared", {{"Mission1Level1", "true"}}, {"Mission1Level1", "Mission1Level2"}},
        {"flags other than \"true\"", {{"Mission1Level1", "True"}, {"Mission1Level2", "1"}}, {"Mission1Level1"}},
        {"a cleared level does not open itself", {{"Mission1Level3", "true"}}, {"Mission1Level1", "Mission1Level4"}},
        {"the last level of a mission opens the next mission", {{"Mission1Level5", "true"}, {"Mission4Level5", "true"}},
         {"Mission1Level1", "Mission2Level1", "Mission5Level1"}},
        {"out of order", {{"Mission3Level1", "true"}}, {"Mission1Level1", "Mission3Level2"}},
        {"the mission 5 flags", {{"Mission5Level4", "true"}, {"Mission5Level5", "true"}}, {"Mission1Level1", "Mission5Level5"}},
    };
    for (const Case& c : cases) {
        openWith(c.flags);
        EXPECT_EQ(openLevels(), c.open) << c.what;
    }
}

TEST_F(MissionSelectionTest, ALevelButtonLoadsItsSceneThenAsksForTheAdvert) {
    openWith({});
    EXPECT_EQ(ads().count(AdRequestKind::ShowBanner), 1);
    tap(cell(1, 1));
    EXPECT_EQ(ads().count(AdRequestKind::PanelAdvert), 1);
    EXPECT_EQ(scene(), "Mission1Level1");
}

TEST_F(MissionSelectionTest, ALockedLevelDoesNothingAndBackLeadsToTheMenu) {
    openWith({});
    // With no flags stored only the first level is open, so both of these taps land on lock
    // overlays.
    tap(cell(1, 2, true));
    tap(cell(3, 4, true));
    EXPECT_EQ(scene(), "SelectScene");
    EXPECT_EQ(ads().count(AdRequestKind::PanelAdvert), 0);
    EXPECT_FALSE(log.contains("was not started"));
    tap("SelectCanvas/Back");
    EXPECT_EQ(scene(), "Menu");
}

}  // namespace
}  // namespace frontend_test
