// The player's on-screen buttons in the levels run by the level HUD: each
// stands clear of the HUD's own buttons (pause, zoom plate, weapon icons) on
// every screen shape and in both weapon modes, so a tap on it reaches it.
// The rifle/launcher toggle used to sit under the pause button, and a tap on
// it paused the game instead of raising the launcher.
#include <gtest/gtest.h>

#include <string>

#include "missions/hud/HudSession.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/SwichGun.h"

namespace hud_test {
namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The GUI-space rect (top-left origin) of a retained-UI object.
Rect guiRectOf(HudSession& s, SceneObject& o) {
    Rect r = RectTransform::screenRectOf(o);
    return {r.x, s.height() - r.y - r.height, r.width, r.height};
}

// Every shown button of the player's rig against every HUD button of the
// last pass; returns the first clash, or nothing.
std::string firstClash(HudSession& s) {
    for (SceneObject* o : s.engine.sceneObjects()) {
        if (!o->activeInHierarchy() || !o->getComponent<UIButton>()) continue;
        Rect mine = guiRectOf(s, *o);
        for (const GuiDrawCommand& c : s.gui().drawList())
            if (c.takesInput && overlap(mine, c.rect))
                return o->name() + " under the HUD's " + (c.texture ? c.texture->name : c.text);
    }
    return {};
}

void tapButton(HudSession& s, const char* name) {
    SceneObject* o = s.engine.find(name);
    ASSERT_NE(o, nullptr) << name;
    s.tap(guiRectOf(s, *o));
}

class HudControls : public ::testing::TestWithParam<std::string> {};

TEST_P(HudControls, TheWeaponButtonsStandClearOfTheHudAndATapOnTheToggleRaisesTheLauncher) {
    for (auto [width, height] : {std::pair{1280, 720}, {2400, 1080}, {2520, 1080}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        HudSession s(width, height, GetParam());
        ASSERT_TRUE(s.ok);
        s.frames(3);
        EXPECT_EQ(firstClash(s), "") << "rifle up";

        tapButton(s, "WeaponToggleButton");
        s.frames(1);
        EXPECT_TRUE(game::SwichGun::isLancherActive);
        EXPECT_FALSE(game::GamePlay::isPause);
        EXPECT_EQ(s.engine.time().timeScale(), 1.f);
        EXPECT_EQ(firstClash(s), "") << "launcher up";

        // The look pad still turns the view with the launcher up.
        SceneObject* player = s.engine.find("Player");
        auto* motor = player->getComponent<FirstPersonController>();
        auto& pad = player->getComponent<game::FPSInputControllerMobile>()->touchAim;
        float yaw = motor->targetYaw();
        Input& input = s.engine.system<Input>();
        Vec2 from = pad.screenRect().center();
        input.pressTouch(30, from);
        s.frames(1);
        for (int i = 1; i <= 5; ++i) {
            input.moveTouch(30, from + Vec2{10.f * static_cast<float>(i), 0});
            s.frames(1);
        }
        input.releaseTouch(30);
        s.frames(1);
        EXPECT_GT(motor->targetYaw() - yaw, 1.f) << "dragging right turns right";

        tapButton(s, "WeaponToggleButton");
        s.frames(1);
        EXPECT_FALSE(game::SwichGun::isLancherActive);
        EXPECT_FALSE(game::GamePlay::isPause);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudControls,
                         ::testing::Values("Mission5Level1", "Mission5Level2", "Mission5Level3", "Mission5Level4",
                                           "Mission5Level5", "RangeHud"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// With the launcher up the rifle rig is put away; a press on the fire zone
// must not fire the rifle the player cannot see, nor spend its cartridges.
TEST(HudRifle, APutAwayRifleDoesNotFireFromTheFireZoneAndFiresAgainOnceItIsBack) {
    HudSession s(1280, 720, "RangeHud");
    ASSERT_TRUE(s.ok);
    s.frames(3);
    SceneObject* player = s.engine.find("Player");
    ASSERT_NE(player, nullptr);
    auto* handle = player->getComponentInChildren<game::GunHanddle>(true);
    ASSERT_NE(handle, nullptr);
    game::Gun* rifle = handle->CurrentGun.get();
    ASSERT_NE(rifle, nullptr);
    auto& fireZone = player->getComponent<game::FPSInputControllerMobile>()->touchShoot;
    Input& input = s.engine.system<Input>();
    auto holdFire = [&](int frames) {
        input.pressTouch(31, fireZone.screenRect().center());
        s.frames(frames);
        input.releaseTouch(31);
        s.frames(1);
    };
    auto cartridges = [&] { return rifle->Clip + rifle->AmmoIn + rifle->AmmoPack; };

    tapButton(s, "WeaponToggleButton");
    s.frames(1);
    ASSERT_TRUE(game::SwichGun::isLancherActive);
    ASSERT_FALSE(rifle->object().activeInHierarchy()) << "the rifle rig is put away";
    int before = cartridges();
    holdFire(30);
    EXPECT_EQ(cartridges(), before) << "the hidden rifle spent no cartridge";
    ASSERT_TRUE(rifle->Bullets);
    EXPECT_EQ(s.engine.find(rifle->Bullets->name() + "(Clone)"), nullptr) << "and launched no bullet";

    tapButton(s, "WeaponToggleButton");
    s.frames(60);  // the rifle rises back into view
    ASSERT_FALSE(game::SwichGun::isLancherActive);
    ASSERT_TRUE(rifle->object().activeInHierarchy());
    holdFire(5);
    EXPECT_LT(cartridges(), before) << "back in the hands, the rifle fires";
}

}  // namespace
}  // namespace hud_test
