// Through the scope, as the window draws it (off-screen, 1280x720): a convoy
// truck some 500 m down the valley road of the first convoy level, and a
// burning train on the moorland railway. Checked by pixels at the places the
// vehicles project to, not against pictures; the frames are written next to
// the build for a look (and kept when a check fails).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "e2e/vehicles/LevelSession.h"
#include "missions/rail/TrainHealth.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace vehicle_levels {
namespace {

constexpr int kW = 1280;
constexpr int kH = 720;

class ScopeShot : public LevelSession {
protected:
    std::unique_ptr<OffscreenView> view_;

    // The level runs without drawing until the shot is set up (drawing in
    // software is slow); then the view opens for the frames that are shot.
    bool start(const std::string& scene) {
        if (!open(scene)) return false;
        dismissInstructions();
        return true;
    }
    bool openView() {
        std::string error;
        view_ = OffscreenView::open(engine, error);
        if (!view_) skipped_ = "no GL context: " + error;
        return view_ != nullptr;
    }
    void TearDown() override { view_.reset(); }

    game::GunHanddle& handle() { return *player->getComponent<game::GunHanddle>(); }
    FirstPersonController& motor() { return *player->getComponent<FirstPersonController>(); }
    Camera& camera() { return *handle().FPScamera; }
    Vec3 eye() { return camera().transform().position(); }

    // Turns the view onto `target` through the controller's look input and
    // holds the breath so the scope stays still.
    void aimAt(const std::function<Vec3()>& target) {
        FirstPersonController& m = motor();
        m.holdBreath(0);
        for (int i = 0; i < 240; ++i) {
            Vec3 d = target() - eye();
            float yaw = std::atan2(d.x, d.z) * kRad2Deg;
            float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
            float dyaw = mathf::deltaAngle(m.targetYaw(), yaw);
            float dpitch = pitch - m.targetPitch();
            float sx = m.sensitivityX * m.sensitivityXMult, sy = m.sensitivityY * m.sensitivityYMult;
            if (sx != 0 && sy != 0) m.look({dyaw / sx, dpitch / sy});
            frames(1);
        }
    }
    // The scope up at its strongest step.
    void fullZoom() {
        game::Gun& gun = *handle().CurrentGun;
        gun.Zooming = true;
        gun.IndexZoom = static_cast<int>(gun.ZoomFOVLists.size()) - 1;
        frames(1);
    }
    Texture shot(const std::string& name) {
        frames(1);
        Texture t = view_->capture();
        std::string error;
        writePng(t, std::string(SNIPER_BINARY_DIR) + "/scope_" + name + ".png", error);
        return t;
    }
    Vec2 pixelOf(Vec3 world) {
        Vec3 s = camera().worldToScreenPoint(world);
        return {s.x, static_cast<float>(kH) - 1.f - s.y};
    }
    static Vec3 centre(SceneObject& o) {
        Box3 box;
        for (MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
            Box3 b = r->worldBounds();
            if (!b.empty) box.add(b.min), box.add(b.max);
        }
        return (box.min + box.max) * 0.5f;
    }
    // Pixels inside the square of half-size `r` around `p` that differ
    // between two frames.
    static int changed(const Texture& a, const Texture& b, Vec2 p, int r) {
        int n = 0;
        for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
            for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                Color u = a.pixel(x, y), v = b.pixel(x, y);
                if (std::fabs(u.r - v.r) + std::fabs(u.g - v.g) + std::fabs(u.b - v.b) > 0.08f) ++n;
            }
        return n;
    }
    static int flames(const Texture& t, Vec2 p, int r) {
        int n = 0;
        for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
            for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                Color c = t.pixel(x, y);
                if (c.r > 0.75f && c.g > 0.3f && c.b < c.g * 0.8f && c.r > c.b + 0.35f) ++n;
            }
        return n;
    }
    static bool isBlack(Color c) { return c.r + c.g + c.b < 0.1f; }

    std::string skipped_;
};

TEST_F(ScopeShot, AConvoyTruckFiveHundredMetresOutFillsPartOfTheScope) {
    ASSERT_TRUE(start("Mission4Level1"));
    SceneObject* truck = engine.find("ArmyTruck1");
    ASSERT_NE(truck, nullptr);
    // The convoy closes from 700 m; wait until the leading truck is near 500 m.
    for (int i = 0; i < 60 * 40 && Vec3::distance(truck->transform().position(), eye()) > 500.f; ++i) frames(1);
    float distance = Vec3::distance(truck->transform().position(), eye());
    EXPECT_NEAR(distance, 500.f, 30.f);
    fullZoom();
    aimAt([&] { return centre(*truck); });
    if (!openView()) GTEST_SKIP() << skipped_;
    engine.time().setTimeScale(0);  // only the truck's meshes differ between the two frames
    Texture with = shot("convoy");
    for (MeshRenderer* r : truck->getComponentsInChildren<MeshRenderer>()) r->setEnabled(false);
    Texture without = shot("convoy_hidden");
    for (MeshRenderer* r : truck->getComponentsInChildren<MeshRenderer>()) r->setEnabled(true);
    engine.time().setTimeScale(1);

    Vec2 p = pixelOf(centre(*truck));
    EXPECT_NEAR(p.x, kW / 2.f, 12.f) << "the truck is in the middle of the scope";
    EXPECT_NEAR(p.y, kH / 2.f, 12.f);
    // A truck 3 m high at 500 m through the strongest step of the scope.
    EXPECT_GE(changed(with, without, p, 40), 300) << "the truck covers a readable patch of the scope";
    for (Vec2 corner : {Vec2{3, 3}, Vec2{kW - 4.f, kH - 4.f}}) EXPECT_TRUE(isBlack(with.pixel(int(corner.x), int(corner.y))));
}

TEST_F(ScopeShot, ABurningTrainShowsItsFiresAndSmokeThroughTheScope) {
    ASSERT_TRUE(start("Mission4Level3"));
    SceneObject* train = nullptr;
    for (int i = 0; i < 60 * 5 && !train; ++i) {
        frames(1);
        train = engine.findWithTag("Rail");
    }
    ASSERT_NE(train, nullptr) << "no train left";
    seconds(20.f);  // out in front of the post
    game::TrainHealth::trainHealthVar = 100;
    frames(2);
    ASSERT_TRUE(train->transform().find("Fire0")->object().activeSelf()) << "the train is burning";
    seconds(3.f);  // the fires and the smoke column build up
    fullZoom();
    // The middle of the locomotive, where its fire burns.
    aimAt([&] { return train->transform().find("Fire0")->position(); });
    if (!openView()) GTEST_SKIP() << skipped_;
    engine.time().setTimeScale(0);
    Texture burning = shot("burning_train");
    engine.time().setTimeScale(1);

    Vec2 p = pixelOf(train->transform().find("Fire0")->position());
    float distance = Vec3::distance(train->transform().position(), eye());
    EXPECT_GT(distance, 250.f);
    EXPECT_GE(flames(burning, p, 60), 150) << "flames at " << p.x << "," << p.y << ", " << distance << " m out";
    // Smoke: darker than the sky above the fire.
    Color above = burning.pixel(static_cast<int>(p.x), std::max(0, static_cast<int>(p.y) - 90));
    EXPECT_LT(above.r + above.g + above.b, 1.6f) << "the smoke column over the train";
}

}  // namespace
}  // namespace vehicle_levels
