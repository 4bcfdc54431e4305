// The level bot throws a grenade at a group of soldiers on the road, through
// the grenade button, and the blast takes them.
#include "LevelFixture.h"

#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "damage/DamageManager.h"
#include "weapons/BumbThrough.h"

namespace missions_test {
namespace {

std::string squadOnTheRoad() {
    std::string soldiers;
    const float spots[4][2] = {{0, 24}, {2, 25}, {-2, 26}, {1, 27.5f}};
    for (int i = 0; i < 4; ++i) {
        soldiers += R"(,
  {"template": "Infantry", "name": "Squad)" + std::to_string(i) + R"(", "transform": {"position": [)" +
                    std::to_string(spots[i][0]) + ", 0.15, " + std::to_string(spots[i][1]) +
                    R"(], "rotation": [0, 180, 0]},
   "overrides": {"": {"MarineTroopHitDownToRun": {"localSpeed": 0, "attackDist": 0}}}})";
    }
    // The road lies on the test ground, as in the levels.
    return R"({"name": "Road", "tag": "Road", "transform": {"position": [0, 0.1, 30]},
   "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.1, 80]}}]})" +
           soldiers;
}

TEST_F(LevelFixture, TheBotThrowsAGrenadeAtAGroupOnTheRoad) {
    author("Mission1Level1", levelScene("Mission1Rig", R"({"LevelUI/ClearScreen": {"Mission1Level1Clear": {"total": 50}},
        "LevelUI/GameOverScreen": {"Mission1Level1Gameover": {"totalRequireSpawn": 60, "totalRequireHit": 50}}})",
                                         squadOnTheRoad()));
    start("Mission1Level1");
    auto& stats = engine.addSystem<app::bot::PlayStats>(engine);
    engine.addSystem<app::bot::LevelBot>(engine);
    auto* grenades = at("Player/Main Camera/GrenadeThrower").getComponent<game::BumbThrough>();
    int before = grenades->bumbCount;
    auto dead = [&] {
        int n = 0;
        for (auto* d : engine.findObjectsOfType<game::DamageManager>()) n += d->isDead() ? 1 : 0;
        for (int i = 0; i < 4; ++i)
            if (!engine.find("Squad" + std::to_string(i))) ++n;  // taken away once dead
        return n;
    };
    seconds(8);
    EXPECT_LT(grenades->bumbCount, before) << "no grenade was thrown";
    EXPECT_GE(dead(), 3);
    // The blast did it, not the rifle.
    EXPECT_LT(stats.shots(), dead()) << stats.summaryLine();
}

}  // namespace
}  // namespace missions_test
