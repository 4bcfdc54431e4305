// The HUD levels draw their own fire and zoom art over the touch zones: the
// player's touch layout (left-handed, size, opacity) moves it with them, and
// stored values out of range are taken to the nearest end.
#include "MissionSession.h"
#include "missions/hud/GamePlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/gui/Gui.h"
#include "weapons/FPSInputControllerMobile.h"

namespace mission_test {
namespace {

struct HudTouchLayout : MissionSession {
    const GuiDrawCommand* drawnWith(const std::shared_ptr<Texture>& texture) {
        for (const GuiDrawCommand& c : engine.system<Gui>().drawList())
            if (c.texture == texture) return &c;
        return nullptr;
    }
};

TEST_F(HudTouchLayout, TheFireArtFollowsTheMirroredAndFadedFireZone) {
    start("Mission5Level1", false);
    frames(3);
    auto* hud = engine.findObjectOfType<game::GamePlay>();
    auto* touch = engine.find("Player")->getComponent<game::FPSInputControllerMobile>();
    ASSERT_TRUE(hud && touch);
    const GuiDrawCommand* art = drawnWith(hud->shootTex);
    ASSERT_NE(art, nullptr);
    const Rect before = art->rect;
    ASSERT_GT(before.center().x, 640.f) << "right-handed: on the right";

    engine.prefs().setInt("LeftHanded", 1);
    engine.prefs().setFloat("TouchOpacity", 0.5f);
    frames(2);
    art = drawnWith(hud->shootTex);
    ASSERT_NE(art, nullptr);
    EXPECT_NEAR(art->rect.x, 1280.f - before.xMax(), 0.5f);
    EXPECT_NEAR(art->tint.a, 0.5f, 1e-4f);
    EXPECT_LT(touch->touchShoot.guiRect().center().x, 640.f) << "and the fire zone went left with it";

    // Out of range: the largest size, kept on the screen; the faintest opacity.
    engine.prefs().setFloat("TouchButtonSize", 50.f);
    engine.prefs().setFloat("TouchOpacity", 0.f);
    frames(2);
    art = drawnWith(hud->shootTex);
    ASSERT_NE(art, nullptr);
    EXPECT_NEAR(art->rect.width, before.width * 1.3f, 0.5f);
    EXPECT_GE(art->rect.x, 0.f);
    EXPECT_LE(art->rect.yMax(), 720.5f);
    EXPECT_NEAR(art->tint.a, 0.2f, 1e-4f);
}

TEST_F(HudTouchLayout, AHudLevelPlaysAtTheStoredSoundVolume) {
    engine.prefs().setFloat("Sound", 0.3f);
    start("Mission5Level1", false);
    frames(2);
    EXPECT_NEAR(AudioListener::volume(), 0.3f, 1e-5f);
}

TEST_F(HudTouchLayout, LookSensitivityFromTheStoreIsKeptWithinItsRange) {
    start("Mission5Level1", false);
    auto& motor = *engine.find("Player")->getComponent<FirstPersonController>();
    engine.prefs().setFloat("XSens", 999.f);
    engine.prefs().setFloat("YSens", 0.25f);
    frames(2);
    EXPECT_FLOAT_EQ(motor.sensitivityX, 40.f);
    EXPECT_FLOAT_EQ(motor.sensitivityY, 1.f);
}

}  // namespace
}  // namespace mission_test
