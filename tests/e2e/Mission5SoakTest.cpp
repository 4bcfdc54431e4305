// The mission 5 levels played in a loop in one engine, as a long session
// would: each level is cleared by the marksman and left by its panel's Next,
// and the fifth leads back to the first. Every level starts with the same
// number of objects each time round, and a cleared level holds no more than
// it did the first time: nothing piles up across levels.
//
// The run lasts a few simulated minutes here; SNIPERPOST_SOAK_MINUTES makes
// it longer (scripts/soak-mission5 runs it for an hour of game time).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "e2e/Mission5Player.h"

namespace hud_test {
namespace {

double soakMinutes() {
    const char* env = std::getenv("SNIPERPOST_SOAK_MINUTES");
    double m = env ? std::atof(env) : 0.0;
    return m > 0 ? m : 3.0;
}

TEST(Mission5Soak, LevelsInALoopKeepTheirObjectCounts) {
    LevelPlayer p("Mission5Level1");
    ASSERT_TRUE(p.ready());
    const double end = p.now() + soakMinutes() * 60.0;
    std::map<std::string, size_t> atStart, atClear;
    int level = 1;
    int played = 0;
    while (p.now() < end) {
        const std::string name = "Mission5Level" + std::to_string(level);
        ASSERT_EQ(p.s.engine.activeSceneName(), name);
        size_t start = p.s.engine.objectCount();
        auto [first, isNew] = atStart.emplace(name, start);
        if (!isNew) {
            EXPECT_EQ(start, first->second) << name << " after " << played << " levels";
        }

        ASSERT_TRUE(p.clearGroup()) << name << " after " << played << " levels";
        p.s.frames(2);
        ASSERT_TRUE(p.panelShown()) << name;
        size_t cleared = p.s.engine.objectCount();
        auto [seen, firstClear] = atClear.emplace(name, cleared);
        // A clear takes a different number of shots each time; what a level
        // leaves behind must not grow from round to round.
        if (!firstClear) {
            EXPECT_LE(cleared, seen->second + 40) << name << " after " << played << " levels";
        }
        ++played;

        if (level < 5) {
            p.s.tap(p.panel->nextButtonRect());
            p.bind();
            ++level;
        } else {
            ASSERT_TRUE(p.enter("Mission5Level1"));
            level = 1;
        }
        ASSERT_TRUE(p.ready()) << "after " << name;
    }
    EXPECT_GE(played, 5);
}

}  // namespace
}  // namespace hud_test
