// The mission level controllers: the instructions, main, pause and
// sensitivity panels, the objective counter and the targets of missions 2
// to 4 (their counters set directly, as the spawners and convoys would).
#include "LevelFixture.h"

#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/kit/FirstPersonController.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace missions_test {
namespace {

using game::HitCounter;
using game::PauseStaticVar;

// Drives the mission controllers through their on-screen buttons and checks the panels, the clock,
// the player's controls, the adverts and the objective text. A typical test authors a level around
// a rig, starts it, runs one frame so the controller sets itself up, and taps OK to leave the
// instructions. Counters and flags are statics shared by controllers and spawners, so tests write
// them directly and run another frame for the text to follow. The helpers look the player up on
// each call, which keeps them valid after a reload.
class Controllers : public LevelFixture {
public:
    FirstPersonController& fps() { return *at("Player").getComponent<FirstPersonController>(); }
    game::FPSInputControllerMobile& touch() { return *at("Player").getComponent<game::FPSInputControllerMobile>(); }
    game::BumbThrough& grenades() { return *at("Player/Main Camera/GrenadeThrower").getComponent<game::BumbThrough>(); }
    // first-person controller, touch input, grenades
    std::array<bool, 3> controls() { return {fps().enabled(), touch().enabled(), grenades().enabled()}; }
};

using Controls = std::array<bool, 3>;

TEST_F(Controllers, ALevelOpensOnItsInstructionsAndOkStartsPlayWithoutTouchingTheClock) {
    engine.prefs().setFloat("Sound", 0.4f);
    // Set to the opposite of what the opening should leave, so the later true must have been
    // written by the controller.
    game::Mission1Levelk1Gameplay::isInstruction = false;
    author("Mission1Level1", levelScene("Mission1Rig"));
    engine.time().setTimeScale(0.5f);  // as a previous scene might have left it
    start("Mission1Level1");
    frames(1);
    EXPECT_TRUE(shown("InstructionPanel"));
    EXPECT_FALSE(shown("MainPanel"));
    // While the instructions are up, the first-person controller is already on; only touch input
    // and grenades wait for OK.
    EXPECT_EQ(controls(), (Controls{true, false, false}));
    EXPECT_TRUE(game::Mission1Levelk1Gameplay::isInstruction);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_EQ(adverts(AdRequestKind::ShowBanner), 3);  // controller, clear and game-over screens

    tap("InstructionPanel/Box/OK");
    EXPECT_FALSE(shown("InstructionPanel"));
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_EQ(controls(), (Controls{true, true, true}));
    EXPECT_FALSE(game::Mission1Levelk1Gameplay::isInstruction);
    // Still 0.5: opening the level and tapping OK both leave the time scale as they found it.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.5f);
    EXPECT_FALSE(PauseStaticVar::isPaused);
}

TEST_F(Controllers, WithSoundNeverStoredTheLevelIsSilent) {
    author("Mission1Level1", levelScene("Mission1Rig"));
    start("Mission1Level1");
    frames(1);
    // An absent "Sound" key reads as zero, which the controller applies as the volume.
    EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(Controllers, MissionOneCountsHitsOrSpecialForcesKillsByLevelAndLeavesOtherScenesAlone) {
    struct Case {
        const char* scene;
        const char* shows;
    };
    // Levels 1, 3 and 5 show the hit counter (3) and levels 2 and 4 the special forces counter
    // (2), each against the total of 10. A scene that no rule names shows 0/0 although its total
    // is also 10.
    const Case cases[] = {{"Mission1Level1", "3/10"}, {"Mission1Level3", "3/10"}, {"Mission1Level5", "3/10"},
                          {"Mission1Level2", "2/10"}, {"Mission1Level4", "2/10"}, {"Outpost", "0/0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        author(c.scene, levelScene("Mission1Rig", R"({"LevelUI": {"Mission1Levelk1Gameplay": {"total": 10}}})"));
        // start adds the engine's systems and is meant for the first case only. Later cases find
        // Input present and just change the scene.
        if (!engine.findSystem<Input>()) start(c.scene);
        else ASSERT_TRUE(engine.startScene(c.scene));
        frames(1);
        // The counters are set after the first frame, because starting a level puts them back to
        // zero. The second frame then carries them into the text.
        HitCounter::deathHitCounter = 3;
        HitCounter::specialForceHitCounter = 2;
        frames(1);
        EXPECT_EQ(text("MainPanel/ObjectiveBox/StatusText"), c.shows);
    }
}

TEST_F(Controllers, PauseFreezesEverythingAndResumeGivesItBack) {
    author("Mission1Level1", levelScene("Mission1Rig"));
    start("Mission1Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    // Counted from here, so adverts asked for while the level opened do not matter.
    int advertsBefore = panelAdverts();

    tap("MainPanel/PauseButton");
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    EXPECT_TRUE(PauseStaticVar::isPaused);
    // Pause raises the same flag as a cleared or lost level, so code that tests only this flag
    // cannot tell the three apart.
    EXPECT_TRUE(HitCounter::isClearOrOver);
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_EQ(controls(), (Controls{false, false, false}));
    EXPECT_EQ(panelAdverts(), advertsBefore + 1);
    double frozen = engine.time().time();
    // Thirty frames would be half a second of play. The comparison is exact because a time scale
    // of zero adds nothing at all.
    frames(30);
    EXPECT_EQ(engine.time().time(), frozen);

    tap("PausePanel/Box/Resume");
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(PauseStaticVar::isPaused);
    EXPECT_FALSE(HitCounter::isClearOrOver);
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_EQ(controls(), (Controls{true, true, true}));
    EXPECT_EQ(panelAdverts(), advertsBefore + 1);  // mission 1 shows none on Resume
}

TEST_F(Controllers, RestartReloadsTheLevelAtFullSpeedWithFreshCountersAndKeptStatics) {
    author("Mission1Level1", levelScene("Mission1Rig"));
    start("Mission1Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    // Values that differ from a fresh level (0 hits and 1000 health) are planted, so that the
    // restart has something to undo.
    HitCounter::deathHitCounter = 4;
    HitCounter::playerHealthMy = 300;
    game::Mission2Level1GamePlay::isInstruction2 = false;  // another mission's flag, kept
    tap("MainPanel/PauseButton");
    // Kept only to compare addresses. The reload destroys this object, so the pointer must not be
    // followed afterwards.
    SceneObject* before = &at("Player");
    tap("PausePanel/Box/Restart");
    frames(1);
    EXPECT_EQ(scene(), "Mission1Level1");
    EXPECT_NE(&at("Player"), before);
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(PauseStaticVar::isPaused);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(HitCounter::isClearOrOver);
    EXPECT_TRUE(shown("InstructionPanel"));
    // The instructions return with the new load, so this mission's flag is true again, while the
    // flag of mission 2 keeps the false given above.
    EXPECT_TRUE(game::Mission1Levelk1Gameplay::isInstruction);
    EXPECT_FALSE(game::Mission2Level1GamePlay::isInstruction2);
}

TEST_F(Controllers, MenuLeavesForSceneZeroAtFullSpeed) {
    author("Mission1Level1", levelScene("Mission1Rig"));
    start("Mission1Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    tap("MainPanel/PauseButton");
    tap("PausePanel/Box/Menu");
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    // The tap left a paused level, so the scale had to be put back on the way out; otherwise the
    // next scene would start frozen.
    EXPECT_EQ(engine.time().timeScale(), 1.f);
    EXPECT_FALSE(PauseStaticVar::isPaused);
}

TEST_F(Controllers, TheSensitivityButtonFreezesTheGameButLeavesTouchOnForTheSliders) {
    author("Mission1Level1", levelScene("Mission1Rig"));
    start("Mission1Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    tap("MainPanel/SensitivityButton");
    EXPECT_EQ(engine.time().timeScale(), 0.f);
    EXPECT_TRUE(PauseStaticVar::isPaused);
    EXPECT_TRUE(HitCounter::isClearOrOver);
    EXPECT_TRUE(shown("SensitivityPanel"));
    // Unlike the pause button, this one keeps touch input enabled; the first-person controller and
    // the grenades still go off.
    EXPECT_EQ(controls(), (Controls{false, true, false}));
}

TEST_F(Controllers, MissionsTwoAndThreeTakeTheirTargetsFromTheSceneAndFourCountsVehicles) {
    struct Case {
        const char* rig;
        const char* scene;
        const char* shows;
    };
    // Both statics are targets read by the controllers, so they stand ready before the scenes
    // start.
    game::RandomInstantiate::totalInstantiateCounter = 14;
    game::Mission3Level1SpawnLogic::childCount = 6;
    // Mission 3 adds a fixed number per level to the 6 taken from the scene: 0, 5, 10, 20 and 27
    // give 6, 11, 16, 26 and 33. A scene without a rule keeps the plain 6. Mission 4 shows the
    // vehicle counter (2) in level 2 and nothing counted in level 5.
    const Case cases[] = {
        {"Mission2Rig", "Mission2Level3", "5/14"}, {"Mission3Rig", "Mission3Level1", "5/6"},
        {"Mission3Rig", "Mission3Level2", "5/11"}, {"Mission3Rig", "Mission3Level3", "5/16"},
        {"Mission3Rig", "Mission3Level4", "5/26"}, {"Mission3Rig", "Mission3Level5", "5/33"},
        {"Mission3Rig", "Outpost", "5/6"},         {"Mission4Rig", "Mission4Level2", "2/10"},
        {"Mission4Rig", "Mission4Level5", "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        author(c.scene, levelScene(c.rig));
        if (!engine.findSystem<Input>()) start(c.scene);
        else ASSERT_TRUE(engine.startScene(c.scene));
        frames(1);
        HitCounter::deathHitCounter = 5;
        // Both counters are set in every case with different values, so a text starting with 5 or
        // 2 tells which one the controller reads.
        game::DeathCounterForOilVehicles::deathCounterOil = 2;
        frames(1);
        EXPECT_EQ(text("MainPanel/ObjectiveBox/StatusText"), c.shows);
    }
}

TEST_F(Controllers, EachMissionAsksForItsOwnBannerAndAdverts) {
    struct Case {
        const char* rig;
        const char* scene;
        int banners;  // controller, clear and game-over screens together
        int pause, resume, restart;
    };
    // The four numbers after the scene name are the banners at opening, then the panel adverts for
    // Pause, Resume and Restart. Mission 3 asks for an advert on Resume as well, while mission 2
    // asks for none on any of the three.
    const Case cases[] = {
        {"Mission1Rig", "Mission1Level1", 3, 1, 0, 1},
        {"Mission2Rig", "Mission2Level1", 2, 0, 0, 0},
        {"Mission3Rig", "Mission3Level1", 3, 1, 1, 1},
        {"Mission4Rig", "Mission4Level1", 2, 1, 0, 1},
    };
    // Targets above zero, so no clear panel comes up over the buttons.
    game::RandomInstantiate::totalInstantiateCounter = 8;
    game::Mission3Level1SpawnLogic::childCount = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        author(c.scene, levelScene(c.rig));
        if (!engine.findSystem<Input>()) start(c.scene);
        else ASSERT_TRUE(engine.startScene(c.scene));
        // Requests from the previous case are dropped before the first frame, so the banner count
        // belongs to this scene alone.
        engine.system<Services>().ads().clearRequests();
        frames(1);
        EXPECT_EQ(adverts(AdRequestKind::ShowBanner), c.banners);
        tap("InstructionPanel/Box/OK");
        int base = panelAdverts();
        tap("MainPanel/PauseButton");
        EXPECT_EQ(panelAdverts() - base, c.pause);
        tap("PausePanel/Box/Resume");
        // The sum is cumulative: mission 3 stands at 1 + 1 = 2 here, mission 1 at 1 + 0 = 1.
        EXPECT_EQ(panelAdverts() - base, c.pause + c.resume);
        tap("MainPanel/PauseButton");
        // Taken again after the second pause, which may ask for an advert of its own, so that only
        // Restart is counted below.
        base = panelAdverts();
        tap("PausePanel/Box/Restart");
        EXPECT_EQ(panelAdverts() - base, c.restart);
    }
}

TEST_F(Controllers, AFirstLevelOfAnotherMissionLeavesTheMissionOneFlagAtItsDefault) {
    game::RandomInstantiate::totalInstantiateCounter = 8;
    author("Mission2Level1", levelScene("Mission2Rig"));
    start("Mission2Level1");
    frames(1);
    tap("InstructionPanel/Box/OK");
    EXPECT_FALSE(game::Mission2Level1GamePlay::isInstruction2);
    // OK in mission 2 clears that mission's flag only. In a mission 1 level the same tap would
    // have made this one false.
    EXPECT_TRUE(game::Mission1Levelk1Gameplay::isInstruction);
}

}  // namespace
}  // namespace missions_test
