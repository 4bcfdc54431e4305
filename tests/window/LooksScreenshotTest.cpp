// What the quality settings change on screen: a rifleman seen up close
// through the scope on open ground, with the sun behind the camera's
// shoulder. Checked by pixel colours; the frames are kept next to the
// build for a look.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
const Color kGround{0.3f, 0.55f, 0.25f, 1};

class LooksScreenshot : public ::testing::Test {
protected:
    testsupport::TestEngine engine{{.seed = 3, .screen = {kWidth, kHeight}}};
    std::unique_ptr<OffscreenView> view;
    Camera* camera = nullptr;

    void SetUp() override {
        std::string error;
        view = OffscreenView::open(engine, error);
        if (!view) GTEST_SKIP() << "no GL context: " << error;
        camera = engine.createObject("Scope").addComponent<Camera>();
        camera->fieldOfView = 20;
        camera->transform().setPosition({0, 1.7f, -12});
        camera->transform().lookAt({0, 0.9f, 0});
        auto* sun = engine.createObject("Sun").addComponent<Light>();
        sun->type = LightType::Directional;
        sun->transform().setEulerAngles({45, 30, 0});  // from behind the camera's left shoulder
        auto* ground = mesh("Ground", "plane", {}, kGround);
        ground->transform().setLocalScale({20, 1, 20});
        // Facing the camera.
        mesh("Rifleman", "soldier", {0, 0, 0}, Color::white())->transform().setEulerAngles({0, 180, 0});
    }

    MeshRenderer* mesh(const std::string& name, const std::string& shape, Vec3 at, Color color) {
        auto* r = engine.createObject(name).addComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = color;
        r->transform().setPosition(at);
        return r;
    }

    Texture frameAt(int quality, const std::string& name) {
        engine.prefs().setInt("Quality", quality);
        engine.step(1.f / 60);
        Texture t = view->capture();
        std::string error;
        writePng(t, std::string(SNIPER_BINARY_DIR) + "/looks_" + name + ".png", error);
        return t;
    }
    // The GUI pixel (origin top-left) under a world point.
    Color at(const Texture& t, Vec3 world) const {
        Vec3 s = camera->worldToScreenPoint(world);
        return t.pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
};

float brightness(Color c) { return c.r + c.g + c.b; }

TEST_F(LooksScreenshot, TheDefaultLookPutsASoftShadowUnderTheRiflemanAndLowLeavesTheGroundPlain) {
    Vec3 besideFeet{0.25f, 0.03f, 0};  // on the shadow, which lies a hair above the ground
    Vec3 openGround{2.5f, 0, 2.f};
    Texture low = frameAt(0, "low");
    Texture normal = frameAt(1, "default");
    EXPECT_NEAR(brightness(at(low, besideFeet)), brightness(at(low, openGround)), 0.05f);
    EXPECT_LT(brightness(at(normal, besideFeet)), brightness(at(normal, openGround)) - 0.15f);
}

TEST_F(LooksScreenshot, HighQualityCastsTheSunShadowOfATallThingAcrossTheGround) {
    // A post 3 m tall to the rifleman's left: the sun from behind the
    // camera's left throws its shadow forward and to the right.
    auto* post = mesh("Post", "cube", {-2.5f, 1.5f, 0}, Color{0.5f, 0.5f, 0.5f, 1});
    post->transform().setLocalScale({0.3f, 3.f, 0.3f});
    Vec3 sun = Quat::euler(45, 30, 0) * Vec3::forward();
    Vec3 top{-2.5f, 2.5f, 0};
    Vec3 shadowOfTop = top + sun * (top.y / -sun.y);
    Vec3 openGround{1.5f, 0, -1.f};
    Texture low = frameAt(0, "low_post");
    Texture high = frameAt(2, "high");
    EXPECT_NEAR(brightness(at(low, shadowOfTop)), brightness(at(low, openGround)), 0.05f);
    EXPECT_LT(brightness(at(high, shadowOfTop)), brightness(at(high, openGround)) - 0.2f)
        << "at " << shadowOfTop.x << "," << shadowOfTop.z;
}

TEST_F(LooksScreenshot, TheRiflemansFaceReadsUnderHisHelmet) {
    Texture t = frameAt(1, "face");
    Color face = at(t, {0, 1.56f + 0.1f, -0.1f});
    Color helmet = at(t, {0, 1.56f + 0.23f, -0.03f});
    EXPECT_GT(face.r, face.b + 0.08f) << "warm skin under the brim";
    EXPECT_GT(face.r, helmet.r);
    EXPECT_GT(helmet.g, face.g) << "an olive helmet above it";
}

}  // namespace

namespace {

// Riflemen down a line away from the camera: the far ones are drawn from
// coarser copies of the model in the wide view, in full through the scope.
TEST_F(LooksScreenshot, FarRiflemenAreDrawnCoarserButTheScopeSeesThemWhole) {
    engine.find("Rifleman")->setActive(false);
    engine.find("Ground")->transform().setLocalScale({400, 1, 400});
    const float kFarthest = 90;
    auto along = [](float z) { return Vec3{z * 0.12f, 0, z}; };
    for (float z : {5.f, 15.f, 40.f, kFarthest}) mesh("Far" + std::to_string(int(z)), "soldier", along(z), Color::white());
    long whole = static_cast<long>(Renderer::of(engine)->meshes().find("soldier")->triangleCount());
    camera->transform().setPosition({0, 1.7f, -8});
    camera->fieldOfView = 60;
    camera->transform().lookAt({4, 1.f, 60});
    Texture wide = frameAt(1, "far_wide");
    long wideTriangles = view->backend().sceneStats().trianglesDrawn;
    camera->fieldOfView = 3;
    camera->transform().lookAt(along(kFarthest) + Vec3{0, 1, 0});
    Texture scope = frameAt(1, "far_scope");
    long scopeTriangles = view->backend().sceneStats().trianglesDrawn;
    EXPECT_LT(wideTriangles, 3 * whole) << "four riflemen, the far ones coarser";
    EXPECT_GE(scopeTriangles, whole) << "the farthest one whole through the scope";
    // He still stands out from the ground in the wide view, and through the scope.
    Vec3 torso = along(kFarthest) + Vec3{0, 1.2f, 0};
    Vec3 ground = along(kFarthest) + Vec3{1.5f, 0, 2};
    EXPECT_GT(brightness(at(scope, ground)) - brightness(at(scope, torso)), 0.1f) << "through the scope";
    EXPECT_NE(brightness(at(wide, ground)), brightness(at(wide, torso))) << "in the wide view";
}

}  // namespace
