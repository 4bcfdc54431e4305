// The mission 3 reinforcements as a level plays them: the vans come in 10 s
// and 20 s after the instructions go, glide to their stops with their wheels
// turning, and their riders get down at their drop points and attack.
#include "LevelSession.h"
#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/vehicles/LerpObject.h"
#include "enemies/vehicles/WheelRotate.h"

namespace vehicle_levels {
namespace {

TEST_F(LevelSession, TheVansOfTheFarmCrossroadsBringTheirRidersIn) {
    ASSERT_TRUE(open("Mission3Level1"));
    SceneObject* van = nullptr;
    for (SceneObject* o : engine.sceneObjects())
        if (o->name() == "Van1") van = o;
    ASSERT_NE(van, nullptr);
    seconds(20.f);
    EXPECT_FALSE(van->activeSelf()) << "no van while the instructions are up";
    dismissInstructions();
    seconds(9.5f);
    EXPECT_FALSE(van->activeSelf());
    seconds(1.f);
    ASSERT_TRUE(van->activeSelf()) << "the first van 10 s after OK";
    seconds(1.f);
    auto* wheel = van->transform().find("Wheel0")->object().getComponent<game::WheelRotate>();
    EXPECT_LT(wheel->speed, 0.f) << "its wheels turn while it glides";
    auto* glide = van->getComponent<game::LerpObject>();
    for (int i = 0; i < 60 * 30 && !glide->isClose; ++i) frames(1);
    ASSERT_TRUE(glide->isClose) << "the van reached its stop";
    // (Its wheels may still turn: the second van, under way by now, drives
    // every tagged wheel of the scene.)
    for (int k = 1; k <= 2; ++k) {
        Transform* rider = van->transform().find("Van1Rider" + std::to_string(k));
        ASSERT_NE(rider, nullptr);
        EXPECT_TRUE(rider->object().getComponent<game::MarineTroopHitDownToRun>()->enabled()) << k;
        Vec3 drop = engine.find("Van1Drop" + std::to_string(k))->transform().position();
        EXPECT_LT(Vec3::distance(rider->position(), drop), 0.5f) << k;
    }
}

}  // namespace
}  // namespace vehicle_levels

namespace vehicle_levels {
namespace {

TEST_F(LevelSession, TheMoorGetsItsHelicopterFifteenSecondsAfterTheBriefing) {
    ASSERT_TRUE(open("Mission3Level3"));
    SceneObject* heli = nullptr;
    for (SceneObject* o : engine.sceneObjects())
        if (o->name() == "Helicopter") heli = o;
    ASSERT_NE(heli, nullptr);
    dismissInstructions();
    seconds(14.8f);
    EXPECT_FALSE(heli->activeSelf());
    seconds(0.4f);
    ASSERT_TRUE(heli->activeSelf());
    Vec3 marker = engine.find("HeliMarker")->transform().position();
    float before = Vec3::distance(heli->transform().position(), marker);
    seconds(5.f);
    EXPECT_LT(Vec3::distance(heli->transform().position(), marker), before - 50.f) << "it flies in";
}

}  // namespace
}  // namespace vehicle_levels
