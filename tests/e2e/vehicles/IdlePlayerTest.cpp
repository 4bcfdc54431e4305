// A player who dismisses the instructions and then does nothing loses every
// level of missions 3 and 4, and in the way the level's game-over screen
// tests: mission 3 by health, the convoy levels by vehicles through the
// checkpoint, the rail levels by trains through (with the guards alive in
// the cutting).
#include "LevelSession.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "platform/ui/UIText.h"

namespace vehicle_levels {
namespace {

// Plays each level through LevelSession with no input once the instructions are gone, then reads
// the static counters the run left behind. The checks on the panels and the kill count are common
// to every row, and the row's Loss value picks which counter must explain the defeat. Because
// those counters are static, open() calls Engine::resetStatics() before it builds the level.
enum class Loss { Health, VehiclesThrough, TrainsThrough, TrainsThroughGuarded };

// `within` counts simulated seconds, not wall time: at 1/60 s a frame, 200 allows about 12000
// steps, and a result panel ends the run sooner.
struct IdleCase {
    const char* scene;
    Loss loss;
    float within;  // seconds
};

class IdlePlayer : public LevelSession, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdlePlayer, LosesTheWayTheGameOverScreenSays) {
    const IdleCase& c = GetParam();
    ASSERT_TRUE(open(c.scene));
    EXPECT_TRUE(shown("InstructionPanel"));
    dismissInstructions();
    // A timeout returns a time too, close to the limit, so only the panel check that follows tells
    // a loss from a level that never ended.
    float took = playUntilResult(c.within);
    ASSERT_TRUE(shown("GameOverPanel")) << c.scene << ": no game over within " << c.within << " s";
    EXPECT_FALSE(shown("ClearPanel"));
    EXPECT_EQ(game::DeathCounterForOilVehicles::deathCounterOil, 0) << "nothing was destroyed";
    // Health tells the kinds apart: it must be used up in the first case and still above zero in
    // the others, so that a player who was shot down can't pass for one who let the convoy or
    // train through.
    switch (c.loss) {
        case Loss::Health:
            EXPECT_LE(game::HitCounter::playerHealthMy, 0.f);
            break;
        case Loss::VehiclesThrough:
            EXPECT_GT(game::HitCounter::playerHealthMy, 0.f);
            EXPECT_GE(game::Checkpoint::checkpointCounter, 1);
            break;
        case Loss::TrainsThrough:
            EXPECT_GT(game::HitCounter::playerHealthMy, 0.f);
            EXPECT_EQ(game::CheckPointRail::checkpointCounterRail, 2);
            break;
        case Loss::TrainsThroughGuarded:
            EXPECT_GT(game::HitCounter::playerHealthMy, 0.f);
            EXPECT_GE(game::CheckPointRail::checkPointEnemyOnRail, 6);
            break;
    }
    auto* message = ui("GameOverPanel/Box/Message")->getComponent<UIText>();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->text.empty());
    RecordProperty("seconds", std::to_string(took));
}

// The scene name becomes the test's name suffix, so it has to be unique in the list and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, IdlePlayer,
    ::testing::Values(IdleCase{"Mission3Level1", Loss::Health, 200}, IdleCase{"Mission3Level2", Loss::Health, 200},
                      IdleCase{"Mission3Level3", Loss::Health, 200}, IdleCase{"Mission3Level4", Loss::Health, 200},
                      IdleCase{"Mission3Level5", Loss::Health, 200},
                      IdleCase{"Mission4Level1", Loss::VehiclesThrough, 200},
                      IdleCase{"Mission4Level2", Loss::VehiclesThrough, 200},
                      IdleCase{"Mission4Level3", Loss::TrainsThrough, 200},
                      IdleCase{"Mission4Level4", Loss::TrainsThroughGuarded, 200},
                      IdleCase{"Mission4Level5", Loss::VehiclesThrough, 200}),
    [](const auto& level) { return std::string(level.param.scene); });

}  // namespace
}  // namespace vehicle_levels
