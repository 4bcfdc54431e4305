// The level bot clears every level of missions 3 and 4 headless, through
// the touch controls, and the clear panel's Next leads on through the
// missions to "Mission5Level1".
#include "LevelSession.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "platform/ui/UIButton.h"

namespace vehicle_levels {
namespace {

struct BotCase {
    const char* scene;
    const char* next;
};

class BotClears : public LevelSession, public ::testing::WithParamInterface<BotCase> {};

TEST_P(BotClears, TheLevelAndNextLeadsOn) {
    const BotCase& c = GetParam();
    ASSERT_TRUE(open(c.scene));
    auto& stats = engine.addSystem<app::bot::PlayStats>(engine);
    auto& bot = engine.addSystem<app::bot::LevelBot>(engine);
    playUntilResult(300);
    ASSERT_TRUE(shown("ClearPanel")) << stats.summaryLine();
    EXPECT_FALSE(shown("GameOverPanel"));
    EXPECT_TRUE(game::keys::readFlag(engine.prefs(), c.scene)) << "the clear flag is stored";

    // The Next button names the next level of the play order.
    auto* next = ui("ClearPanel/Box/Next")->getComponent<UIButton>();
    ASSERT_EQ(next->onClick.size(), 1u);
    EXPECT_EQ(next->onClick.front().textArg, c.next);
    if (engine.scenes().indexOf(c.next) >= 0 && std::string(c.next) != "Mission5Level1") {
        bot.pressButton("Next");
        frames(3);
        EXPECT_EQ(engine.activeSceneName(), c.next);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BotClears,
    ::testing::Values(BotCase{"Mission3Level1", "Mission3Level2"}, BotCase{"Mission3Level2", "Mission3Level3"},
                      BotCase{"Mission3Level3", "Mission3Level4"}, BotCase{"Mission3Level4", "Mission3Level5"},
                      BotCase{"Mission3Level5", "Mission4Level1"}, BotCase{"Mission4Level1", "Mission4Level2"},
                      BotCase{"Mission4Level2", "Mission4Level3"}, BotCase{"Mission4Level3", "Mission4Level4"},
                      BotCase{"Mission4Level4", "Mission4Level5"}, BotCase{"Mission4Level5", "Mission5Level1"}),
    [](const auto& level) { return std::string(level.param.scene); });

}  // namespace
}  // namespace vehicle_levels
