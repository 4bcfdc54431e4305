// The mission 5 levels played headless as shipped: an idle player dies under
// the helicopter's (and tank's) fire and sees the game-over overlay; the
// level bot clears each group, the group-clear panel shows and stays (fire
// still coming in cannot undo the win), and Next leads on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "foundation/HitCounter.h"
#include "missions/hud/GamePlay.h"
#include "missions/hud/HudSession.h"
#include "missions/screens/GroupClearPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace hud_test {
namespace {

using app::bot::Outcome;
using game::GamePlay;

class Mission5Level : public ::testing::TestWithParam<int> {
protected:
    std::string level(int n) const { return "Mission5Level" + std::to_string(n); }
    static int groupSize(HudSession& s) {
        SceneObject* group = s.engine.find("EnemyGroup");
        return group ? static_cast<int>(group->transform().children().size()) : 0;
    }
    // Runs until `done` holds, counting frames so a stopped game clock
    // cannot hold it up; false when `seconds` worth of frames pass first.
    static bool runUntil(HudSession& s, const std::function<bool()>& done, double seconds) {
        for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) {
            s.frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_P(Mission5Level, AnIdlePlayerDiesUnderTheAttack) {
    HudSession s(1280, 720, level(GetParam()));
    ASSERT_TRUE(s.ok);
    s.frames(1);
    EXPECT_LE(s.hud().total, groupSize(s));  // the riflemen of the group
    ASSERT_TRUE(runUntil(s, [&] { return GamePlay::playerHealth <= 0; }, 90.0)) << GamePlay::playerHealth;
    // Not at once: the truck has to arrive and bring the helicopter first.
    EXPECT_GT(s.engine.time().time(), 15.0);
    EXPECT_TRUE(s.engine.find("Helicopter"));
    s.frames(2);
    EXPECT_EQ(app::bot::levelOutcome(s.engine), Outcome::Over);
    EXPECT_NE(s.drawn("HudTitleGameOver"), nullptr);
    EXPECT_EQ(s.drawn("HudTitleLevelCleared"), nullptr);
    EXPECT_EQ(s.engine.time().timeScale(), 0.f);
    EXPECT_FALSE(s.engine.prefs().hasKey("level2cleared"));
}

TEST_P(Mission5Level, TheBotClearsTheGroupAndNextLeadsOn) {
    HudSession s(1280, 720, level(GetParam()));
    ASSERT_TRUE(s.ok);
    auto& stats = s.engine.addSystem<app::bot::PlayStats>(s.engine);
    s.engine.addSystem<app::bot::LevelBot>(s.engine);
    s.frames(1);
    const int group = groupSize(s);
    ASSERT_TRUE(runUntil(s, [&] { return app::bot::levelOutcome(s.engine) != Outcome::Running; }, 90.0));
    ASSERT_EQ(app::bot::levelOutcome(s.engine), Outcome::Cleared) << stats.summaryLine();
    s.frames(1);
    EXPECT_NE(s.drawn("HudTitleLevelCleared"), nullptr);
    EXPECT_EQ(s.engine.prefs().getString("level2cleared"), "true");
    EXPECT_EQ(s.engine.prefs().getInt("Coins"), s.hud().coinss);
    EXPECT_GE(game::HitCounter::deathHitCounter, s.hud().total);  // every rifleman hit
    EXPECT_GE(stats.kills(), group);                               // riflemen and creatures

    // Half a minute on the panel: the helicopter and tank are still out, but
    // the won level stays won.
    s.frames(30 * 60);
    EXPECT_GT(GamePlay::playerHealth, 0.f);
    EXPECT_EQ(s.drawn("HudTitleGameOver"), nullptr);
    EXPECT_NE(s.drawn("HudTitleLevelCleared"), nullptr);
    EXPECT_EQ(s.engine.time().timeScale(), 1.f);

    // Next: the following level (the last level's panel plays it again).
    auto* panel = s.engine.findObjectOfType<game::GroupClearPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->nextSceneIndex(), std::min(GetParam(), 4) + 3);
    s.tap(panel->nextButtonRect());
    s.frames(1);
    EXPECT_EQ(s.engine.activeSceneName(), level(std::min(GetParam() + 1, 5)));
}

INSTANTIATE_TEST_SUITE_P(Levels, Mission5Level, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace hud_test
