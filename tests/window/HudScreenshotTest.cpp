// The range run by the level HUD as the window draws it (off-screen, at
// 1280x720): the health fill, the coin and the pause button where the HUD
// puts them; the pause dialog over a dimmed view; a helicopter filling the
// middle of the scope. Checked by pixel colours at known places; the frames
// are written next to the build for a look.
#include <cmath>
#include <memory>

#include "app/bot/LevelBot.h"
#include "missions/hud/HudSession.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"
#include "platform/core/Transform.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GunHanddle.h"

namespace hud_test {
namespace {

using game::GamePlay;

constexpr int kW = 1280;
constexpr int kH = 720;

class HudScreenshot : public ::testing::Test {
protected:
    HudSession s{kW, kH};
    std::unique_ptr<OffscreenView> view_;

    void SetUp() override {
        ASSERT_TRUE(s.ok);
        std::string error;
        view_ = OffscreenView::open(s.engine, error);
        if (!view_) GTEST_SKIP() << "no GL context: " << error;
    }
    void TearDown() override { view_.reset(); }

    Texture shot(const std::string& name) {
        s.frames(1);
        Texture t = view_->capture();
        std::string error;
        writePng(t, std::string(SNIPER_BINARY_DIR) + "/hud_" + name + ".png", error);
        return t;
    }
    static Color at(const Texture& t, float x, float y) { return t.pixel(static_cast<int>(x), static_cast<int>(y)); }
};

bool isGreenFill(Color c) { return c.g > 0.5f && c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
bool isGold(Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.35f; }
bool isWhite(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool isSky(Color c) { return c.b > c.r + 0.1f && c.b > 0.5f; }
float brightness(Color c) { return c.r + c.g + c.b; }

TEST_F(HudScreenshot, HealthCoinAndPauseButtonShowWhereTheHudDrawsThem) {
    s.frames(2);
    Texture t = shot("playing");
    const float H = kH, W = kW;
    float fillWidth = 0.332f * H / 1.23f;
    EXPECT_TRUE(isGreenFill(at(t, 0.162f * H + fillWidth / 2, 0.0845f * H - 0.3f * 0.043f * H))) << "health fill";
    EXPECT_TRUE(isGold(at(t, 0.3f * W + 0.72f * 0.1f * W + 0.1f * 0.1f * W, 0.17f * H))) << "coin";
    EXPECT_TRUE(isWhite(at(t, 0.1f * W * 0.265f, 0.07f * H))) << "pause bar";
    EXPECT_TRUE(isSky(at(t, W / 2, 4))) << "sky above the level title";
}

TEST_F(HudScreenshot, PauseDialogDimsTheViewUnderItsButtons) {
    s.frames(2);
    Texture before = shot("before_pause");
    s.tap(s.hud().pauseButtonRect());
    Texture t = shot("paused");
    const float H = kH, W = kW;
    EXPECT_LT(brightness(at(t, W - 40, 240)), brightness(at(before, W - 40, 240)) - 0.3f) << "dimmed sky";
    Color resume = at(t, 0.3f * W + 0.04f * 0.65f * H, 0.31f * H);  // the button's face, left of its word
    EXPECT_GT(resume.g, resume.r);
    EXPECT_GT(resume.g, resume.b + 0.1f);
    Color title = at(t, 0.27f * W + 0.2f * W, 0.1f * H + 0.012f * H);  // the title plate's edge band
    EXPECT_LT(brightness(title), 2.95f);
}

TEST_F(HudScreenshot, TheLauncherViewUnderTheHud) {
    s.frames(2);
    SceneObject* player = s.engine.find("Player");
    ASSERT_NE(player, nullptr);
    Texture rifle = shot("rifle_view");
    // The rifle/launcher toggle, as its button would call it.
    ASSERT_TRUE(s.engine.system<Input>().findTouch(0) == nullptr);
    bool toggled = false;
    for (auto& c : player->components())
        if (c->typeName() == "SwichGun") toggled = c->callOperation("ToggelLancher");
    ASSERT_TRUE(toggled);
    s.frames(10);
    Texture t = shot("launcher_view");
    // The HUD stays: health fill and coin where they were.
    const float H = kH;
    float fillWidth = 0.332f * H / 1.23f;
    EXPECT_TRUE(isGreenFill(at(t, 0.162f * H + fillWidth / 2, 0.0845f * H - 0.3f * 0.043f * H)));
    // The held weapon changed: the lower right, where the rifle's stock was, differs.
    float changed = 0;
    for (int y = kH - 200; y < kH - 20; y += 10)
        for (int x = kW - 560; x < kW - 240; x += 10) changed += brightness(at(t, x, y)) != brightness(at(rifle, x, y));
    EXPECT_GT(changed, 50) << "the launcher replaces the rifle";
}

TEST_F(HudScreenshot, AHelicopterFillsTheMiddleOfTheScope) {
    SceneObject* heli = s.engine.find("Helicopter");
    SceneObject* player = s.engine.find("Player");
    ASSERT_TRUE(heli && player);
    s.frames(2);
    auto* handle = player->getComponent<game::GunHanddle>();
    Vec3 eye = handle->FPScamera->transform().position();
    // Hovering in the line of sight, 60 m down the road, its fuselage at eye height.
    heli->transform().setPosition({eye.x, eye.y - 1.7f, eye.z + 60.f});
    auto* touch = player->getComponent<game::FPSInputControllerMobile>();
    Vec2 zoom = touch->touchZoom.screenRect().center();
    Input& input = s.engine.system<Input>();
    input.pressTouch(3, zoom);
    s.frames(1);
    input.releaseTouch(3);
    s.frames(20);
    ASSERT_LT(handle->FPScamera->fieldOfView, 30.f) << "the scope is up";
    Texture t = shot("helicopter_scope");
    EXPECT_FALSE(isSky(at(t, kW / 2 + 9, kH / 2 + 9))) << "the nose, not the sky";
    Color body = at(t, kW / 2 - 35, kH / 2 + 30);  // the fuselage beside the cockpit glass
    EXPECT_FALSE(isSky(body));
    EXPECT_GE(body.g, body.b) << "olive paint";
    EXPECT_TRUE(isSky(at(t, kW / 2 + 9, 160))) << "sky above the rotor";
}

TEST(LevelEndScreenshot, GroupClearPanelAndGameOverOverlayInAMissionLevel) {
    for (bool cleared : {true, false}) {
        HudSession level(kW, kH, "Mission5Level1");
        ASSERT_TRUE(level.ok);
        std::string error;
        auto view = OffscreenView::open(level.engine, error);
        if (!view) GTEST_SKIP() << "no GL context: " << error;
        level.frames(2);
        if (cleared) {
            for (Transform* t : level.engine.find("EnemyGroup")->transform().children()) t->object().setActive(false);
        } else {
            GamePlay::playerHealth = 0;
        }
        level.frames(2);
        Texture t = view->capture();
        writePng(t, std::string(SNIPER_BINARY_DIR) + (cleared ? "/hud_level_cleared.png" : "/hud_game_over.png"), error);
        const float W = kW, H = kH;
        if (cleared) {
            Color next = t.pixel(static_cast<int>(0.3f * W + 0.04f * 0.65f * H), static_cast<int>(0.31f * H));
            EXPECT_GT(next.r, next.b + 0.2f) << "the amber Next button";
            Color restart = t.pixel(static_cast<int>(0.3f * W + 0.04f * 0.65f * H), static_cast<int>(0.46f * H));
            EXPECT_GT(restart.g, restart.b + 0.1f) << "the green Restart button";
        } else {
            Color restart = t.pixel(static_cast<int>(0.3f * W + 0.04f * 0.65f * H), static_cast<int>(0.46f * H));
            EXPECT_GT(restart.g, restart.b + 0.1f) << "Restart after death";
            Color menu = t.pixel(static_cast<int>(0.3f * W + 0.04f * 0.65f * H), static_cast<int>(0.66f * H));
            EXPECT_GT(menu.g, menu.b + 0.1f) << "Menu after death";
        }
    }
}

TEST(HudLevelCreatureScreenshot, AWolfThroughTheScopeAsTheBotTakesAim) {
    HudSession level(kW, kH, "Mission5Level2");
    ASSERT_TRUE(level.ok);
    std::string error;
    auto view = OffscreenView::open(level.engine, error);
    if (!view) GTEST_SKIP() << "no GL context: " << error;
    auto& bot = level.engine.addSystem<app::bot::LevelBot>(level.engine);
    SceneObject* player = level.engine.find("Player");
    ASSERT_NE(player, nullptr);
    auto* handle = player->getComponent<game::GunHanddle>();
    // The bot turns onto the nearest enemy it can see; the wolf patrols
    // nearest. Stop when the line of sight meets the wolf.
    auto onWolf = [&] {
        Transform& cam = handle->FPScamera->transform();
        RaycastHit hit;
        if (!level.engine.system<PhysicsWorld>().raycast(cam.position(), cam.forward(), 500.f, hit)) return false;
        for (Transform* t = hit.collider ? &hit.collider->object().transform() : nullptr; t; t = t->parent())
            if (t->object().name().rfind("Wolf", 0) == 0) return true;
        return false;
    };
    bool found = false;
    for (int i = 0; i < 900 && !found; ++i) {
        level.frames(1);
        found = onWolf();
    }
    ASSERT_TRUE(found) << "the bot never had the wolf in its sights";
    // Hands off, and two steps further in through the zoom-in button.
    bot.setHeld(true);
    Input& input = level.engine.system<Input>();
    Transform* zoomIn = player->transform().findDeep("ZoomIn");
    ASSERT_NE(zoomIn, nullptr);
    for (int step = 0; step < 2; ++step) {
        input.pressTouch(6, RectTransform::screenRectOf(zoomIn->object()).center());
        level.frames(1);
        input.releaseTouch(6);
        level.frames(2);
    }
    for (int i = 0; i < 60 && !onWolf(); ++i) level.frames(1);
    ASSERT_TRUE(onWolf());
    Texture t = view->capture();
    writePng(t, std::string(SNIPER_BINARY_DIR) + "/hud_wolf_scope.png", error);
    // The scope's circle is clear around the crosshair and black outside.
    EXPECT_GT(brightness(t.pixel(kW / 2 + 60, kH / 2 + 60)), 0.3f);
    EXPECT_LT(brightness(t.pixel(4, kH / 2)), 0.1f);
}

}  // namespace
}  // namespace hud_test
