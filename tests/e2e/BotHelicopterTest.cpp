// The level bot against the helicopters of mission 5, played headless as
// shipped: once the supply truck has brought it, the helicopter attacks the
// post on its way in; the bot takes the rocket launcher up with the toggle,
// leads the flying helicopter and brings it down with a rocket (the rocket's
// explosion goes off where the helicopter was, the helicopter and its attack
// are gone), puts the launcher away and clears the level with the rifle.
// In the first level the group is down before the helicopter comes.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "enemies/air/HeliCopterAI.h"
#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"

namespace hud_test {
namespace {

using app::bot::Outcome;
using game::GamePlay;

int rocketsLeft(HudSession& s) {
    int left = 0;
    for (auto* l : s.engine.find("Player")->getComponentsInChildren<game::RocketLauncherThrough>(true))
        left += l->RocketLancherCount;
    return left;
}

class BotHelicopter : public ::testing::TestWithParam<int> {};

TEST_P(BotHelicopter, ARocketBringsTheAttackingHelicopterDownAndTheLevelIsStillCleared) {
    HudSession s(1280, 720, "Mission5Level" + std::to_string(GetParam()));
    ASSERT_TRUE(s.ok);
    auto& stats = s.engine.addSystem<app::bot::PlayStats>(s.engine);
    s.engine.addSystem<app::bot::LevelBot>(s.engine);
    s.frames(1);
    const int rockets = rocketsLeft(s);

    // The helicopter comes once the truck stops.
    Ref<SceneObject> heli;
    for (int i = 0; i < 40 * 60 && !heli; ++i) {
        s.frames(1);
        auto found = s.engine.findAllWithTag("Heli");
        if (!found.empty()) heli = found.front();
        ASSERT_EQ(app::bot::levelOutcome(s.engine), Outcome::Running) << stats.summaryLine();
    }
    ASSERT_TRUE(heli) << "no helicopter came";

    // Until it is gone: the bot never pauses the game on the way.
    Vec3 lastSeen = heli->transform().position();
    bool launcherUp = false;
    for (int i = 0; i < 30 * 60 && heli; ++i) {
        lastSeen = heli->transform().position();
        s.frames(1);
        launcherUp = launcherUp || game::SwichGun::isLancherActive;
        ASSERT_FALSE(GamePlay::isPause);
    }
    ASSERT_FALSE(heli) << "the helicopter is still up: " << stats.summaryLine();
    const uint64_t downAt = s.engine.time().frameCount();
    EXPECT_TRUE(launcherUp);
    EXPECT_LT(rocketsLeft(s), rockets);
    EXPECT_GT(GamePlay::playerHealth, 0.f);
    // A rocket burst on it: the explosion sounds where it flew, in the frame
    // it went.
    bool burst = false;
    for (const PlayedSound& p : s.sounds().playedClip("Explosion"))
        burst = burst || (p.frame + 2 >= downAt && Vec3::distance(p.position, lastSeen) < 12.f);
    EXPECT_TRUE(burst) << "no rocket burst where the helicopter was";
    // Its attack went with it.
    s.frames(1);
    EXPECT_TRUE(s.engine.findObjectsOfType<game::HeliCopterAI>().empty());
    EXPECT_TRUE(s.engine.findAllWithTag("Heli").empty());

    // The rifle comes back for the ground and the group goes down.
    for (int i = 0; i < 60 * 60 && app::bot::levelOutcome(s.engine) == Outcome::Running; ++i) s.frames(1);
    EXPECT_EQ(app::bot::levelOutcome(s.engine), Outcome::Cleared) << stats.summaryLine();
    EXPECT_FALSE(game::SwichGun::isLancherActive);
    // The launcher went away armed: put away while re-arming, a model would
    // stay unarmed for the rest of the level.
    for (auto* l : s.engine.find("Player")->getComponentsInChildren<game::RocketLauncherThrough>(true))
        if (l->RocketLancherCount > 0) {
            EXPECT_TRUE(l->rocketActiveFlag) << l->object().name();
        }
}

// A helicopter hovering near: the rocket gets there before the launcher has
// re-armed, and the bot waits for the re-arm before it takes the rifle up
// again, so the launcher is ready for the next one.
TEST(BotHelicopterNear, TheLauncherGoesAwayOnlyOnceItHasReArmed) {
    HudSession s(1280, 720, "RangeHud");
    ASSERT_TRUE(s.ok);
    s.frames(1);
    // Only the helicopter: the range's soldiers and wolf stand down.
    for (const char* name : {"Rifleman1", "Rifleman2", "Rifleman3", "Sentry", "SpecialForces", "Wolf"})
        if (SceneObject* o = s.engine.find(name)) o->setActive(false);
    SceneObject* heli = s.engine.find("Helicopter");
    ASSERT_NE(heli, nullptr);
    Ref<SceneObject> alive = heli;
    heli->transform().setPosition({6, 28, 200});  // over its marker: it stays there
    s.engine.addSystem<app::bot::LevelBot>(s.engine);
    const int rockets = rocketsLeft(s);
    bool launcherUp = false;
    for (int i = 0; i < 20 * 60 && alive; ++i) {
        s.frames(1);
        launcherUp = launcherUp || game::SwichGun::isLancherActive;
    }
    ASSERT_FALSE(alive) << "the helicopter is still up";
    EXPECT_TRUE(launcherUp);
    EXPECT_EQ(rocketsLeft(s), rockets - 1) << "one rocket for a hovering helicopter";
    s.seconds(3);
    EXPECT_FALSE(game::SwichGun::isLancherActive) << "back to the rifle";
    for (auto* l : s.engine.find("Player")->getComponentsInChildren<game::RocketLauncherThrough>(true))
        EXPECT_TRUE(l->rocketActiveFlag) << l->object().name();
}

// With every rocket gone the helicopter is out of the bot's reach: it leaves
// it alone, keeps the rifle up and clears the group under the attack.
TEST(BotHelicopterNoRockets, TheBotLeavesTheHelicopterAndClearsTheGroup) {
    HudSession s(1280, 720, "Mission5Level2");
    ASSERT_TRUE(s.ok);
    s.frames(1);
    for (auto* l : s.engine.find("Player")->getComponentsInChildren<game::RocketLauncherThrough>(true))
        l->RocketLancherCount = 0;
    auto& stats = s.engine.addSystem<app::bot::PlayStats>(s.engine);
    s.engine.addSystem<app::bot::LevelBot>(s.engine);
    bool launcherUp = false;
    bool heliCame = false;
    for (int i = 0; i < 60 * 60 && app::bot::levelOutcome(s.engine) == Outcome::Running; ++i) {
        s.frames(1);
        launcherUp = launcherUp || game::SwichGun::isLancherActive;
        heliCame = heliCame || !s.engine.findAllWithTag("Heli").empty();
    }
    EXPECT_EQ(app::bot::levelOutcome(s.engine), Outcome::Cleared) << stats.summaryLine();
    EXPECT_TRUE(heliCame);
    EXPECT_FALSE(launcherUp);
    EXPECT_FALSE(s.engine.findAllWithTag("Heli").empty()) << "still up: bullets do nothing to it";
}

INSTANTIATE_TEST_SUITE_P(Levels, BotHelicopter, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace hud_test
