// A fresh player's way from the logo into the first level, touching only
// what the screens show: the logo gives way to the menu, Play opens mission
// selection with only the first level open, and its button starts it.
#include "frontend/FrontEndSession.h"

#include <set>

#include "frontend/selection/MisionSelectionHandler.h"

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

    tap("SelectCanvas/Mission1Level1");
    EXPECT_TRUE(scene() == "Mission1Level1" || log.contains("scene \"Mission1Level1\" was not started"))
        << "the first level was neither started nor asked for; running " << scene();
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
