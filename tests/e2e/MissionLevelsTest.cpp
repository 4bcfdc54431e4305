// Mission 1 played end to end, headless, from an empty store: the level bot
// clears each level through the touch controls, the level's flag is stored
// and Next follows the play order; an idle player loses by the timer, one
// who lets the soldiers in loses by health; pause, resume and restart work
// on a real level; a cleared level's flag survives the program being killed
// one frame after the clear panel shows.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "MissionSession.h"

#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/MyTimer.h"
#include "missions/story/DialogueBlackImg.h"

namespace mission_test {
namespace {

using app::bot::Outcome;
using game::HitCounter;

struct Level {
    const char* scene;
    const char* next;
};

class ClearedByTheBot : public MissionSession, public ::testing::WithParamInterface<Level> {};

TEST_P(ClearedByTheBot, WithinItsTimeStoringItsFlagAndNextLeadsOn) {
    const Level& level = GetParam();
    start(level.scene);
    ASSERT_TRUE(playUntilDecided()) << summary();
    ASSERT_EQ(outcome(), Outcome::Cleared) << summary();
    EXPECT_GT(game::MyTimer::time, 0.f);
    EXPECT_EQ(engine.prefs().getString(level.scene), "true");
    EXPECT_TRUE(shown("ClearPanel"));
    std::printf("%s\n", summary().c_str());

    log.clear();
    bot->pressButton("Next");
    frames(3);
    if (log.contains("\"" + std::string(level.next) + "\" was not started")) {
        // The front end is not authored yet: one line names the scene and
        // the player stays on the cleared level.
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(engine.activeSceneName(), level.scene);
    } else {
        EXPECT_EQ(engine.activeSceneName(), level.next);
        if (std::string(level.next).starts_with("Mission")) {
            EXPECT_FALSE(shown("ClearPanel"));
            EXPECT_TRUE(shown("InstructionPanel"));
            EXPECT_EQ(HitCounter::deathHitCounter, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MissionOne, ClearedByTheBot,
                         ::testing::Values(Level{"Mission1Level1", "Mission1Level2"},
                                           Level{"Mission1Level2", "Mission1Level3"},
                                           Level{"Mission1Level3", "Mission1Level4"},
                                           Level{"Mission1Level4", "Mission1Level5"},
                                           Level{"Mission1Level5", "SelectScene"}),
                         [](const ::testing::TestParamInfo<Level>& param) { return std::string(param.param.scene); });

// Takes the story away and presses OK as a person would, then does nothing.
void standIdle(MissionSession& s) {
    auto& input = s.engine.system<Input>();
    for (int i = 0; i < 2 && s.engine.findObjectOfType<game::DialogueBlackImg>(); ++i) {
        input.pressTouch(5, {640, 360});
        s.frames(1);
        input.releaseTouch(5);
        s.frames(1);
    }
    s.tap("InstructionPanel/Box/OK");
}

TEST_F(MissionSession, AnIdlePlayerLosesTheFirstLevelWhenTheTimeRunsOutAndNextGoesToSceneThree) {
    start("Mission1Level1", false);
    frames(1);
    standIdle(*this);
    EXPECT_FALSE(game::Mission1Levelk1Gameplay::isInstruction);
    ASSERT_TRUE(playUntilDecided(MyTimerSeconds + 5)) << summary();
    EXPECT_EQ(outcome(), Outcome::Over);
    EXPECT_TRUE(game::MyTimer::isTimeOver);
    EXPECT_GT(HitCounter::playerHealthMy, 0.f);  // the soldiers had not finished him
    EXPECT_TRUE(shown("GameOverPanel"));
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_EQ(engine.prefs().getString("Mission1Level1"), "");

    log.clear();
    tap("GameOverPanel/Box/Next");
    frames(1);
    // Index 3 is the weapon screen; until it is authored the load says so.
    if (log.contains("\"SelectGunNew\" was not started")) {
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(engine.activeSceneName(), "Mission1Level1");
    } else {
        EXPECT_EQ(engine.activeSceneIndex(), 3);
    }
    EXPECT_EQ(engine.scenes().indexOf("SelectGunNew"), 3);
}

TEST_F(MissionSession, APlayerWhoLetsTheSoldiersInLosesByHealth) {
    start("Mission1Level5", false);
    frames(1);
    standIdle(*this);
    ASSERT_TRUE(playUntilDecided()) << summary();
    EXPECT_EQ(outcome(), Outcome::Over);
    EXPECT_LE(HitCounter::playerHealthMy, 0.f);
    EXPECT_FALSE(game::MyTimer::isTimeOver);
    EXPECT_TRUE(shown("GameOverPanel"));
}

// The level's own pause panel stops game time; soldiers already at the
// player stop draining his health until he resumes.
TEST_F(MissionSession, SoldiersAtThePlayerTakeNoHealthWhileTheLevelIsPaused) {
    start("Mission1Level5", false);
    frames(1);
    standIdle(*this);
    ASSERT_TRUE(runUntil([&] { return HitCounter::playerHealthMy < 900.f; }, 120)) << "the soldiers came";
    ASSERT_GT(HitCounter::playerHealthMy, 0.f);
    tap("MainPanel/PauseButton");
    ASSERT_TRUE(shown("PausePanel"));
    ASSERT_EQ(engine.time().timeScale(), 0.f);
    float health = HitCounter::playerHealthMy;
    frames(180);
    EXPECT_EQ(HitCounter::playerHealthMy, health) << "three seconds paused";
    EXPECT_TRUE(shown("PausePanel"));

    tap("PausePanel/Box/Resume");
    ASSERT_EQ(engine.time().timeScale(), 1.f);
    frames(30);
    EXPECT_LT(HitCounter::playerHealthMy, health) << "resumed, the soldiers drain again";
}

TEST_F(MissionSession, PauseFreezesTheSoldiersAndTheTimerResumeRestoresAndRestartStartsOver) {
    start("Mission1Level3");
    ASSERT_TRUE(runUntil([&] { return HitCounter::deathHitCounter >= 2; }, 60)) << summary();
    bot->setHeld(true);
    frames(2);
    game::CoinsHandler::CoinsTotal = 75;  // the run's head-shot bonus, which no level resets
    tap("MainPanel/PauseButton");
    ASSERT_TRUE(shown("PausePanel"));
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    EXPECT_TRUE(game::PauseStaticVar::isPaused);
    std::vector<std::pair<SceneObject*, Vec3>> soldiers;
    for (SceneObject* o : engine.findAllWithTag("Enemy")) soldiers.emplace_back(o, o->transform().position());
    ASSERT_FALSE(soldiers.empty());
    float timeLeft = game::MyTimer::time;
    frames(120);
    EXPECT_EQ(game::MyTimer::time, timeLeft);
    for (auto& [o, at] : soldiers) EXPECT_EQ(o->transform().position(), at) << o->name();

    tap("PausePanel/Box/Resume");
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(game::PauseStaticVar::isPaused);
    frames(60);
    EXPECT_LT(game::MyTimer::time, timeLeft);
    bool someMoved = false;
    for (auto& [o, at] : soldiers)
        if (o->activeInHierarchy() && Vec3::distance(o->transform().position(), at) > 0.5f) someMoved = true;
    EXPECT_TRUE(someMoved);

    tap("MainPanel/PauseButton");
    tap("PausePanel/Box/Restart");
    frames(2);
    EXPECT_EQ(engine.activeSceneName(), "Mission1Level3");
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(HitCounter::isClearOrOver);
    EXPECT_FLOAT_EQ(game::MyTimer::time, 180.f);
    EXPECT_TRUE(shown("InstructionPanel"));
    EXPECT_EQ(game::CoinsHandler::CoinsTotal, 75);
}

// The program is killed (SIGKILL, as the system kills an app) one frame
// after the clear panel shows; a fresh reader of its store finds the flag.
TEST_F(MissionSession, AClearedLevelsFlagSurvivesAKillOneFrameAfterThePanelShows) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sniperpost-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine.setPrefs(PrefStore::open(dir / "prefs.db"));
        start("Mission1Level1");
        if (!playUntilDecided() || outcome() != Outcome::Cleared) ::_exit(3);
        frames(1);
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(PrefStore::open(dir / "prefs.db")->getString("Mission1Level1"), "true");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mission_test
