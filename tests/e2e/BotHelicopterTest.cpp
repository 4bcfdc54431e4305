// The level bot against a helicopter: over its marker 290 m down the range,
// the helicopter is out of the rifle's reach, so the bot takes up the rocket
// launcher with the toggle, turns onto it and brings it down with a rocket,
// then goes back to the rifle.
#include <gtest/gtest.h>

#include "app/bot/LevelBot.h"
#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "weapons/SwichGun.h"

namespace hud_test {
namespace {

TEST(BotHelicopter, ARocketBringsTheHoveringHelicopterDown) {
    HudSession s(1280, 720, "RangeHud");
    ASSERT_TRUE(s.ok);
    s.frames(1);
    // Only the helicopter: the range's soldiers and wolf stand down.
    for (const char* name : {"Rifleman1", "Rifleman2", "Rifleman3", "Sentry", "SpecialForces", "Wolf"})
        if (SceneObject* o = s.engine.find(name)) o->setActive(false);
    SceneObject* heli = s.engine.find("Helicopter");
    ASSERT_NE(heli, nullptr);
    Ref<SceneObject> alive = heli;
    heli->transform().setPosition({6, 28, 289});  // already over its marker
    s.engine.addSystem<app::bot::LevelBot>(s.engine);

    bool launcherUp = false;
    for (int i = 0; i < 20 * 60 && alive; ++i) {
        s.frames(1);
        launcherUp = launcherUp || game::SwichGun::isLancherActive;
    }
    EXPECT_FALSE(alive) << "the helicopter is still up";
    EXPECT_TRUE(launcherUp);
    s.frames(60);
    EXPECT_FALSE(game::SwichGun::isLancherActive) << "back to the rifle";
}

}  // namespace
}  // namespace hud_test
