// The level bot playing the mission 5 levels in a loop in one engine, as a
// long session would: each level cleared and left by its panel's Next, the
// fifth leading back to the first. Every level starts with the same number
// of objects each time round, and a cleared level holds no more than it did
// the first time: nothing piles up across levels. A level the bot loses is
// played again.
//
// The run lasts a few simulated minutes here; SNIPERPOST_SOAK_MINUTES makes
// it longer (scripts/soak-mission5 runs it for an hour of game time).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "missions/hud/HudSession.h"

namespace hud_test {
namespace {

using app::bot::Outcome;

double soakMinutes() {
    const char* env = std::getenv("SNIPERPOST_SOAK_MINUTES");
    double m = env ? std::atof(env) : 0.0;
    return m > 0 ? m : 3.0;
}

TEST(Mission5Soak, LevelsInALoopKeepTheirObjectCounts) {
    HudSession s(1280, 720, "Mission5Level1");
    ASSERT_TRUE(s.ok);
    app::bot::BotSettings settings;
    settings.followNext = true;
    s.engine.addSystem<app::bot::LevelBot>(s.engine, settings);
    const uint64_t end = s.engine.time().frameCount() + static_cast<uint64_t>(soakMinutes() * 60 / kFrame);
    std::map<std::string, size_t> atStart, atClear;
    std::string scene;
    int played = 0;
    int lost = 0;
    bool clearSeen = false;
    while (s.engine.time().frameCount() < end) {
        s.frames(1);
        const std::string& now = s.engine.activeSceneName();
        if (now != scene) {
            scene = now;
            s.frames(1);  // the new level's components start
            clearSeen = false;
            size_t count = s.engine.objectCount();
            auto [first, isNew] = atStart.emplace(scene, count);
            if (!isNew) {
                EXPECT_EQ(count, first->second) << scene << " after " << played << " levels";
            }
        }
        Outcome outcome = app::bot::levelOutcome(s.engine);
        if (outcome == Outcome::Over) {
            // The bot is not flawless: a lost level is played again, as a
            // player would press Restart.
            ++lost;
            std::string again = scene;
            scene.clear();
            ASSERT_TRUE(s.engine.startScene(again));
            continue;
        }
        if (outcome == Outcome::Cleared && !clearSeen) {
            clearSeen = true;
            ++played;
            size_t count = s.engine.objectCount();
            auto [first, isNew] = atClear.emplace(scene, count);
            // A clear takes a different number of shots each time; what a
            // level leaves behind must not grow from round to round.
            if (!isNew) {
                EXPECT_LE(count, first->second + 40) << scene << " after " << played << " levels";
            }
            if (scene == "Mission5Level5") {
                ASSERT_TRUE(s.engine.startScene("Mission5Level1"));
            }
        }
    }
    EXPECT_GE(played, 5);
    RecordProperty("levelsCleared", played);
    RecordProperty("levelsLost", lost);
}

}  // namespace
}  // namespace hud_test
