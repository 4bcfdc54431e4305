// The level-clear and game-over screens: when they show, what they store,
// the adverts they ask for and where their buttons lead. Counters of other
// subsystems are set directly, as the soldiers, checkpoints and convoys
// would set them.
#include <unistd.h>

#include "LevelFixture.h"

#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "missions/controllers/MyTimer.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "platform/kit/FirstPersonController.h"
#include "weapons/FPSInputControllerMobile.h"

namespace missions_test {
namespace {

using game::HitCounter;

// Brings levels to their end by writing the shared counters, then checks the panel, the stored
// flag, the adverts and the scene each button leads to. The two mission 1 helpers build the
// overrides that set the targets, with one total for both clearing and losing, so the two screens
// agree on it. play opens a level and taps the instructions away; a test then sets counters and
// runs a frame for the screens to notice. Counters are written after play, because loading a level
// resets some of them.
std::string mission1(int total, int spawn) {
    std::string t = std::to_string(total);
    return R"({"LevelUI": {"Mission1Levelk1Gameplay": {"total": )" + t +
           R"(}}, "LevelUI/ClearScreen": {"Mission1Level1Clear": {"total": )" + t +
           R"(}}, "LevelUI/GameOverScreen": {"Mission1Level1Gameover": {"totalRequireSpawn": )" + std::to_string(spawn) +
           R"(, "totalRequireHit": )" + t + "}}}";
}
// The counterpart for levels that count special forces kills. It fills a different clear component
// and leaves the controller's own total alone, so the objective text does not follow this number.
std::string mission1SpecialForces(int total, int spawn) {
    std::string t = std::to_string(total);
    return R"({"LevelUI/ClearScreen": {"Mission1Level2Clear": {"total": )" + t +
           R"(}}, "LevelUI/GameOverScreen": {"Mission1Level1Gameover": {"totalRequireSpawn": )" + std::to_string(spawn) +
           R"(, "totalRequireHit": )" + t + "}}}";
}

class Screens : public LevelFixture {
public:
    // Can be called repeatedly in one test: the first call adds the engine's systems, later ones
    // only change the scene. The frame before the tap lets the instruction panel come up, and the
    // tap itself runs two more frames.
    void play(const std::string& name, const std::string& rig, const std::string& overrides) {
        author(name, levelScene(rig, overrides));
        if (!engine.findSystem<Input>()) start(name);
        else ASSERT_TRUE(engine.startScene(name));
        frames(1);
        tap("InstructionPanel/Box/OK");
    }
    // An absent key and an empty string both count as not set.
    bool flag(const std::string& key) { return engine.prefs().getString(key) == "true"; }
    bool controlsOn() { return at("Player").getComponent<FirstPersonController>()->enabled(); }
};

TEST_F(Screens, ReachingTheTargetShowsTheClearPanelOnceStoresTheFlagAndKeepsTheLevelRunning) {
    play("Mission1Level1", "Mission1Rig", mission1(5, 8));
    // One short of the target of 5, so the panel must stay hidden.
    HitCounter::deathHitCounter = 4;
    frames(2);
    EXPECT_FALSE(shown("ClearPanel"));
    // Read just before the target is reached, so the single advert counted below belongs to the
    // clear panel.
    int adverts = panelAdverts();
    HitCounter::deathHitCounter = 7;  // several hits in one frame jump past the target
    frames(1);
    EXPECT_TRUE(shown("ClearPanel"));
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_TRUE(HitCounter::isClearOrOver);
    EXPECT_FALSE(controlsOn());
    EXPECT_TRUE(flag("Mission1Level1"));
    EXPECT_EQ(panelAdverts(), adverts + 1);
    // A cleared level is not paused: the controls are off, but the clock runs on, as the ten
    // frames below confirm.
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    double t = engine.time().time();
    frames(10);
    EXPECT_GT(engine.time().time(), t);
    EXPECT_EQ(panelAdverts(), adverts + 1);  // once per scene load
}

TEST_F(Screens, ATargetOfZeroClearsOnTheFirstFrame) {
    // play is not used here, because its tap on OK assumes that the instructions are still on top.
    // With a target of 0, the count of 0 already reaches it in the first frame.
    author("Mission1Level3", levelScene("Mission1Rig", mission1(0, 8)));
    start("Mission1Level3");
    frames(1);
    EXPECT_TRUE(shown("ClearPanel"));
    EXPECT_TRUE(flag("Mission1Level3"));
}

TEST_F(Screens, TheClearFlagIsOnDiskTheMomentThePanelShows) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    // Anything left under the same name is removed first.
    fs::path dir = fs::temp_directory_path() / ("sniperpost-clear-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Replaces the memory store from SetUp before the level starts, so the clear flag goes to the
    // file.
    engine.setPrefs(PrefStore::open(dir / "prefs.db"));
    play("Mission1Level1", "Mission1Rig", mission1(2, 8));
    HitCounter::deathHitCounter = 2;
    frames(1);
    ASSERT_TRUE(shown("ClearPanel"));
    // A second reader sees what a restarted program would.
    EXPECT_EQ(PrefStore::open(dir / "prefs.db")->getString("Mission1Level1"), "true");
    // The engine is moved off the file store before the folder is deleted.
    engine.setPrefs(PrefStore::inMemory());
    fs::remove_all(dir);
}

TEST_F(Screens, EachClearScreenStoresOnlyItsOwnLevelsAndNextFollowsThePlayOrder) {
    struct Case {
        const char* scene;
        bool specialForces;
        const char* flag;  // stored under the scene's name, or none
        const char* next;  // the scene Next asks for, or the same scene when none
    };
    // The flag column names what must be stored, the next column where the button leads.
    // Mission1Level2 appears twice: with the kills screen it stores its flag and moves on, with
    // the hits screen it shows the panel but does neither.
    const Case cases[] = {
        {"Mission1Level1", false, "Mission1Level1", "Mission1Level2"},
        {"Mission1Level2", true, "Mission1Level2", "Mission1Level3"},
        {"Mission1Level3", false, "Mission1Level3", "Mission1Level4"},
        {"Mission1Level4", true, "Mission1Level4", "Mission1Level5"},
        {"Mission1Level5", false, "Mission1Level5", "SelectScene"},
        {"Mission1Level2", false, nullptr, nullptr},  // the hits screen in a kills level
        {"Outpost", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.specialForces ? " kills" : " hits"));
        // An earlier row may have stored "true" under the same name, as happens for
        // Mission1Level2, so the flag is emptied before each case.
        engine.prefs().setString(c.scene, "");
        if (c.specialForces) play(c.scene, "Mission1SpecialForcesRig", mission1SpecialForces(2, 20));
        else play(c.scene, "Mission1Rig", mission1(2, 20));
        // Both counters reach the target of 2, so the panel comes up whichever of them the rig's
        // clear screen reads.
        HitCounter::deathHitCounter = 2;
        HitCounter::specialForceHitCounter = 2;
        frames(1);
        ASSERT_TRUE(shown("ClearPanel"));
        EXPECT_EQ(flag(c.scene), c.flag != nullptr);
        if (c.next && std::string(c.next) != "SelectScene") author(c.next, levelScene("Mission1Rig", mission1(2, 20)));
        tap("ClearPanel/Box/Next");
        if (c.next) {
            EXPECT_EQ(scene(), c.next);
        } else {
            // Nothing loads; the panel goes and the controls come back, but
            // the weapons stay idle.
            EXPECT_EQ(scene(), c.scene);
            EXPECT_FALSE(shown("ClearPanel"));
            EXPECT_TRUE(controlsOn());
            EXPECT_TRUE(HitCounter::isClearOrOver);
        }
    }
}

TEST_F(Screens, ClearScreensOfMissionsTwoToFourUseTheirTargetsAndTheNamedNextScene) {
    struct Case {
        const char* rig;
        const char* scene;
        std::function<void(int)> count;  // sets the mission's counter
    };
    // These make the targets 6 for mission 2 and 4 + 5 = 9 for level 2 of mission 3. The third
    // case gets its 6 from the overrides below.
    game::RandomInstantiate::totalInstantiateCounter = 6;
    game::Mission3Level1SpawnLogic::childCount = 4;
    // Each function turns the same number into the mission's own counter. In mission 3, count(5)
    // sets 8 of 9 and count(6) sets 9 of 9, so one pair of calls tests every boundary.
    const Case cases[] = {
        {"Mission2Rig", "Mission2Level2", [](int n) { HitCounter::deathHitCounter = n; }},       // target 6
        {"Mission3Rig", "Mission3Level2", [](int n) { HitCounter::deathHitCounter = n + 3; }},   // target 4 + 5
        {"Mission4Rig", "Mission4Level3", [](int n) { game::DeathCounterForOilVehicles::deathCounterOil = n; }},
    };
    // Rebinds the Next button to pass a scene name as text. These missions go where the button
    // says, not along a built-in order.
    const std::string next = R"("LevelUI/ClearPanel/Box/Next": {"UIButton": {"onClick": [{"target": "/Player/LevelUI/ClearScreen",
        "operation": "NextGame", "argKind": "text", "text": "Mission1Level1"}]}})";
    // Starts with a comma because it is joined behind the entry above inside one JSON object. The
    // spawn total of 50 is far beyond the 6 counted here, so the level cannot be lost by numbers.
    const std::string mission4 = R"(, "LevelUI/ClearScreen": {"Mission4Level1Clear": {"total": 6}},
        "LevelUI/GameOverScreen": {"Mission4Level1GameOver": {"totalRequireSpawn": 50, "totalRequireHit": 6}})";
    author("Mission1Level1", levelScene("Mission1Rig", mission1(5, 8)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        play(c.scene, c.rig, "{" + next + (std::string(c.rig) == "Mission4Rig" ? mission4 : "") + "}");
        // One short of the target in each mission; the next call closes the gap.
        c.count(5);
        frames(1);
        EXPECT_FALSE(shown("ClearPanel"));
        c.count(6);
        frames(1);
        EXPECT_TRUE(shown("ClearPanel"));
        EXPECT_TRUE(flag(c.scene));
        tap("ClearPanel/Box/Next");
        EXPECT_EQ(scene(), "Mission1Level1");
    }
}

TEST_F(Screens, ANextButtonNamingNoSceneSaysSoOnceAndTheGameStays) {
    game::RandomInstantiate::totalInstantiateCounter = 1;
    // The button names a scene that is not in the list, and a target of 1 brings up the panel with
    // a single hit.
    play("Mission2Level1", "Mission2Rig", R"({"LevelUI/ClearPanel/Box/Next": {"UIButton": {"onClick": [{"target":
        "/Player/LevelUI/ClearScreen", "operation": "NextGame", "argKind": "text", "text": "Mission9Level9"}]}}})");
    HitCounter::deathHitCounter = 1;
    frames(1);
    // Only messages caused by the tap should be counted.
    log.clear();
    tap("ClearPanel/Box/Next");
    // Two extra frames give a repeated attempt time to log a second line, which would break the
    // count of 1.
    frames(2);
    EXPECT_EQ(log.count("no scene named \"Mission9Level9\" in the scene list"), 1);
    EXPECT_EQ(scene(), "Mission2Level1");
}

TEST_F(Screens, MissionOneIsLostByNumbersTimeOrHealthAsEachLevelRules) {
    struct Case {
        const char* scene;
        bool specialForces;
        int hits, kills, escaped;
        bool timeOver;
        float health;
        bool lost;
        int adverts;
    };
    // The target is 8 and the spawn total 10. In the first row 7 hits and 3 escaped settle all ten
    // with the hits one short, so the level is lost; 8 and 2 clear it instead. In the first kills
    // row, 6 hits and 4 escaped make ten, but only 1 kill counts toward the 8. The last row sets
    // every reason at once in a scene without rules, and nothing happens.
    const Case cases[] = {
        {"Mission1Level1", false, 7, 0, 3, false, 1000, true, 1},   // all ten settled, hits short of 8
        {"Mission1Level1", false, 8, 0, 2, false, 1000, false, 1},  // cleared instead (the advert is the clear panel's)
        {"Mission1Level3", false, 0, 0, 0, true, 1000, true, 1},
        {"Mission1Level5", false, 0, 0, 0, false, 0, true, 1},
        {"Mission1Level2", true, 6, 1, 4, false, 1000, true, 0},  // kills short of 8; no advert in these levels
        {"Mission1Level4", true, 0, 0, 0, true, 1000, true, 0},
        {"Mission1Level2", true, 0, 0, 0, false, -5, false, 0},   // health is not tested here
        {"Outpost", false, 0, 0, 20, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        // The row number, taken from the address inside the array, tells apart cases that share a
        // scene name.
        SCOPED_TRACE(std::string(c.scene) + " case " + std::to_string(&c - cases));
        if (c.specialForces) play(c.scene, "Mission1SpecialForcesRig", mission1SpecialForces(8, 10));
        else play(c.scene, "Mission1Rig", mission1(8, 10));
        int adverts = panelAdverts();
        HitCounter::deathHitCounter = c.hits;
        HitCounter::specialForceHitCounter = c.kills;
        game::Checkpoint::checkpointCounter = c.escaped;
        game::MyTimer::isTimeOver = c.timeOver;
        // The clock and its flag are kept in agreement, so that the timer does not contradict the
        // case.
        game::MyTimer::time = c.timeOver ? 0.f : 100.f;
        HitCounter::playerHealthMy = c.health;
        frames(1);
        EXPECT_EQ(shown("GameOverPanel"), c.lost);
        // In the row that clears the level, the one advert comes from the clear panel, so this
        // number alone does not mean a loss.
        EXPECT_EQ(panelAdverts() - adverts, c.adverts);
        if (c.lost) {
            EXPECT_TRUE(HitCounter::isClearOrOver);
            EXPECT_FALSE(controlsOn());
            EXPECT_FALSE(shown("MainPanel"));
        }
        // Left standing, these statics could lose the next level during the frames that play runs,
        // before its own values are set.
        game::Checkpoint::checkpointCounter = 0;
        game::MyTimer::isTimeOver = false;
    }
}

TEST_F(Screens, MissionTwoIsLostByHealthAloneAndMissionFourByItsSceneTable) {
    struct Case {
        const char* rig;
        const char* scene;
        std::function<void()> setUp;
        bool lost;
    };
    // Puts back the counters that the rows below change. Health is absent because loading a level
    // restores it to 1000.
    auto reset = [] {
        HitCounter::deathHitCounter = 0;
        game::Checkpoint::checkpointCounter = 0;
        game::CheckPointRail::checkpointCounterRail = 0;
        game::CheckPointRail::checkPointEnemyOnRail = 0;
        game::DeathCounterForOilVehicles::deathCounterOil = 0;
    };
    // High enough that the mission 2 rows neither clear nor start at their target.
    game::RandomInstantiate::totalInstantiateCounter = 20;
    // With a spawn total of 10 and a target of 7, level 1 is lost at 4 passed + 6 vehicles = 10,
    // while 3 + 6 in level 5 is not. Level 3 adds the rail counter to the hits, 5 + 5. Level 4
    // adds the enemies on the rail instead: 9 + 1 loses, but the same 9 in the other rail counter
    // does not. Mission 2 ignores time and passed enemies.
    const Case cases[] = {
        {"Mission2Rig", "Mission2Level1", [] { game::MyTimer::isTimeOver = true; game::Checkpoint::checkpointCounter = 50; }, false},
        {"Mission2Rig", "Mission2Level4", [] { HitCounter::playerHealthMy = 0; }, true},
        {"Mission4Rig", "Mission4Level1", [] { game::Checkpoint::checkpointCounter = 4; game::DeathCounterForOilVehicles::deathCounterOil = 6; }, true},
        {"Mission4Rig", "Mission4Level5", [] { game::Checkpoint::checkpointCounter = 3; game::DeathCounterForOilVehicles::deathCounterOil = 6; }, false},
        {"Mission4Rig", "Mission4Level3", [] { game::CheckPointRail::checkpointCounterRail = 5; HitCounter::deathHitCounter = 5; }, true},
        {"Mission4Rig", "Mission4Level4", [] { game::CheckPointRail::checkPointEnemyOnRail = 9; HitCounter::deathHitCounter = 1; }, true},
        {"Mission4Rig", "Mission4Level4", [] { game::CheckPointRail::checkpointCounterRail = 9; HitCounter::deathHitCounter = 1; }, false},
        {"Mission4Rig", "Mission4Level2", [] { HitCounter::playerHealthMy = -1; }, true},
        {"Mission4Rig", "Outpost", [] { HitCounter::playerHealthMy = -1; game::Checkpoint::checkpointCounter = 99; }, false},
    };
    // The same 7 goes to the controller, the clear screen and the game-over screen, so all three
    // judge by one target.
    const std::string numbers = R"({"LevelUI": {"Mission4Level1GamePlay": {"total": 7}},
        "LevelUI/ClearScreen": {"Mission4Level1Clear": {"total": 7}},
        "LevelUI/GameOverScreen": {"Mission4Level1GameOver": {"totalRequireSpawn": 10, "totalRequireHit": 7}}})";
    auto overridesFor = [&](const Case& c) { return std::string(c.rig) == "Mission4Rig" ? numbers : std::string("{}"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " case " + std::to_string(&c - cases));
        // Must come before play, which already runs frames in which a leftover counter could end
        // the level.
        reset();  // as each counter's owner does when the level starts
        play(c.scene, c.rig, overridesFor(c));
        int adverts = panelAdverts();
        // Applied only after the level has opened and the advert count is taken, so the loss and
        // its advert both fall in the next frame.
        c.setUp();
        frames(1);
        EXPECT_EQ(shown("GameOverPanel"), c.lost);
        // Each loss in this table asks for exactly one advert, and a level that goes on asks for
        // none.
        EXPECT_EQ(panelAdverts() - adverts, c.lost ? 1 : 0);
        game::MyTimer::isTimeOver = false;
    }
}

TEST_F(Screens, MissionOneGameOverRestartsWithoutAnAdvertAndNextGoesToSceneThree) {
    play("Mission1Level1", "Mission1Rig", mission1(8, 10));
    HitCounter::playerHealthMy = 0;
    frames(1);
    ASSERT_TRUE(shown("GameOverPanel"));
    int adverts = panelAdverts();
    tap("GameOverPanel/Box/Restart");
    EXPECT_EQ(panelAdverts(), adverts);  // mission 1 shows no advert on Restart
    frames(1);
    // The restart has to restore the health, or the panel would come straight back in the new
    // level.
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(shown("GameOverPanel"));

    // The reloaded level is lost a second time, because the first panel went away with the restart
    // and Next needs one on screen.
    HitCounter::playerHealthMy = 0;
    frames(1);
    ASSERT_TRUE(shown("GameOverPanel"));
    // The count is read anew, since losing the level again may have added an advert of its own.
    adverts = panelAdverts();
    tap("GameOverPanel/Box/Next");
    EXPECT_EQ(panelAdverts(), adverts + 1);
    EXPECT_EQ(engine.activeSceneIndex(), 3);  // the weapon screen
}

TEST_F(Screens, GameOverNextLoadsWhateverStandsAtIndexThree) {
    author("SelectGunNew", levelScene("Mission1Rig"));
    play("Mission2Level1", "Mission2Rig", "{}");
    HitCounter::playerHealthMy = 0;
    frames(1);
    // Taken after the panel came up, so the one advert below is from Restart and not from losing.
    int adverts = panelAdverts();
    tap("GameOverPanel/Box/Restart");
    EXPECT_EQ(panelAdverts(), adverts + 1);  // mission 2 shows one
    // The new level sets itself up in this frame; a zero health written earlier could be
    // overwritten by the reset.
    frames(1);
    HitCounter::playerHealthMy = 0;
    frames(1);
    tap("GameOverPanel/Box/Next");
    // The index and the name are checked together, which ties position three to the scene authored
    // at the top.
    EXPECT_EQ(engine.activeSceneIndex(), 3);
    EXPECT_EQ(scene(), "SelectGunNew");
}

}  // namespace
}  // namespace missions_test
