// The level bot against a creature: in the Range it finds the wolf that
// patrols its den, hits it twice on one part and the wolf is gone, leaving
// no body.
#include "MissionSession.h"

#include "damage/Status.h"

namespace mission_test {
namespace {

TEST_F(MissionSession, TheBotHuntsDownTheRangeWolf) {
    start("Range");
    frames(1);
    Ref<SceneObject> wolf = engine.find("Wolf");
    ASSERT_TRUE(wolf);
    ASSERT_NE(wolf->getComponent<game::Status>(), nullptr);
    ASSERT_TRUE(runUntil([&] { return !wolf; }, 120.0)) << summary();
    EXPECT_EQ(engine.find("Wolf"), nullptr);
    for (SceneObject* o : engine.sceneObjects()) EXPECT_NE(o->name(), "Wolf(Clone)") << "no body is left";
}

}  // namespace
}  // namespace mission_test
