// The mission 5 levels played headless through the screen, as shipped: an
// idle player dies under the helicopter's (and tank's) fire and sees the
// game-over overlay; a marksman who drags the look pad onto each rifleman of
// the group and presses fire clears the level and sees its group-clear panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/Mission5Player.h"

namespace hud_test {
namespace {

class Mission5Level : public ::testing::TestWithParam<int> {
protected:
    std::string level() const { return "Mission5Level" + std::to_string(GetParam()); }
};

TEST_P(Mission5Level, AnIdlePlayerDiesUnderTheAttack) {
    LevelPlayer p(level());
    ASSERT_TRUE(p.ready());
    EXPECT_EQ(p.s.hud().total, static_cast<int>(p.standing().size()));
    ASSERT_TRUE(p.runUntil([&] { return GamePlay::playerHealth <= 0; }, 90.0)) << "health " << GamePlay::playerHealth;
    // Not at once: the truck has to arrive and bring the helicopter first.
    EXPECT_GT(p.now(), 15.0);
    EXPECT_TRUE(p.s.engine.find("Helicopter(Clone)") || p.s.engine.find("Mission5Level" + std::to_string(GetParam()) +
                                                                       "Helicopters(Clone)"));
    p.s.frames(2);
    EXPECT_TRUE(p.gameOverShown());
    EXPECT_FALSE(p.panelShown());
    EXPECT_EQ(p.s.engine.time().timeScale(), 0.f);
    EXPECT_FALSE(p.s.engine.prefs().hasKey("level2cleared"));
}

TEST_P(Mission5Level, AMarksmanClearsTheGroupAndSeesTheGroupClearPanel) {
    LevelPlayer p(level());
    ASSERT_TRUE(p.ready());
    int group = static_cast<int>(p.standing().size());
    ASSERT_TRUE(p.clearGroup()) << p.standing().size() << " still standing, health " << GamePlay::playerHealth;
    p.s.frames(2);
    EXPECT_GT(GamePlay::playerHealth, 0.f);
    EXPECT_TRUE(p.panelShown());
    EXPECT_EQ(p.s.engine.prefs().getString("level2cleared"), "true");
    EXPECT_EQ(p.s.engine.prefs().getInt("Coins"), p.s.hud().coinss);
    EXPECT_GE(game::HitCounter::deathHitCounter, group);
    // Next goes on to the following level (the last level's panel replays it).
    int next = p.panel->nextSceneIndex();
    EXPECT_EQ(next, std::min(GetParam(), 4) + 3);
    p.s.tap(p.panel->nextButtonRect());
    p.s.frames(1);
    EXPECT_EQ(p.s.engine.activeSceneName(), "Mission5Level" + std::to_string(std::min(GetParam() + 1, 5)));
}

INSTANTIATE_TEST_SUITE_P(Levels, Mission5Level, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace hud_test
