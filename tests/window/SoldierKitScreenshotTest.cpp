// The soldiers' kits side by side on open ground, as the window draws them:
// each reads as its own (olive, brown-green, tan, sand, white, grey-white,
// black). Checked by the colour of each chest; the frame is kept next to the
// build for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Models.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/Offscreen.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Builds one soldier per entry of kSoldierKits from separate part meshes, draws a single
// off-screen frame and compares chest pixels between kits. SetUp opens the view and places camera,
// sun and ground; the test then adds the soldiers, steps the engine and captures. Four kits are
// measured, and the others appear only in the written picture.
constexpr int kWidth = 960;
constexpr int kHeight = 360;

class SoldierKitScreenshot : public ::testing::Test {
protected:
    // Declared before view, so the view opened on this engine is destroyed first.
    testsupport::TestEngine engine{{.seed = 5, .screen = {kWidth, kHeight}}};
    std::unique_ptr<OffscreenView> view;
    Camera* camera = nullptr;

    void SetUp() override {
        std::string error;
        view = OffscreenView::open(engine, error);
        // A skip in SetUp also keeps the test body from running, so the body can use view and
        // camera without checking them.
        if (!view) GTEST_SKIP() << "no GL context: " << error;
        camera = engine.createObject("Scope").addComponent<Camera>();
        camera->fieldOfView = 14;
        camera->transform().setPosition({0, 1.4f, -30});
        camera->transform().lookAt({0, 1.1f, 0});
        auto* sun = engine.createObject("Sun").addComponent<Light>();
        sun->type = LightType::Directional;
        sun->transform().setEulerAngles({45, 20, 0});
        auto* ground = place("Ground", "plane", {0, 0, 0}, nullptr);
        ground->color = {0.3f, 0.5f, 0.25f, 1};
        ground->transform().setLocalScale({20, 1, 20});
    }
    // Position and angles are local to the parent; with a null parent, as for the ground, they are
    // world values.
    MeshRenderer* place(const std::string& name, const std::string& mesh, Vec3 at, SceneObject* parent,
                        Vec3 euler = {}) {
        SceneObject& o = engine.createObject(name, parent);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        auto* r = o.addComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
    // A soldier of the kit's parts, facing the camera, his rifle at the carry.
    void soldier(const std::string& kit, int tone, float x) {
        SceneObject& root = engine.createObject(kit);
        root.transform().setPosition({x, 0, 0});
        // The half turn points him at the camera on the -z side and mirrors x: his left arm at
        // local -0.28 stands at world x + 0.28.
        root.transform().setEulerAngles({0, 180, 0});
        // Completes the mesh names: part, kit and tone joined by dots, with the tone as the last
        // field.
        std::string k = "." + kit + "." + std::to_string(tone);
        SceneObject& hips = engine.createObject("Hips", &root);
        hips.transform().setLocalPosition({0, 0.9f, 0});
        place("LeftUpLeg", "soldier.leg" + k, {-0.1f, 0, 0}, &hips);
        place("RightUpLeg", "soldier.leg" + k, {0.1f, 0, 0}, &hips);
        // Head, arms and rifle hang from the torso, so their heights add to the hips' 0.9; the
        // head sits at 0.9 + 0.66 = 1.56.
        SceneObject& spine = place("Spine1", "soldier.torso" + k, {}, &hips)->object();
        place("Head", "soldier.head" + k, {0, 0.66f, 0}, &spine);
        place("LeftArm", "soldier.arm" + k, {-0.28f, 0.6f, 0}, &spine);
        place("RightArm", "soldier.arm.right" + k, {0.28f, 0.6f, 0}, &spine, {-5, -40, 20});
        place("Rifle", "rifle", {0.1f, 0.397f, 0.407f}, &spine, {30, -12, 0});
    }
    Color at(const Texture& t, Vec3 world) const {
        Vec3 s = camera->worldToScreenPoint(world);
        // Screen points count y from the bottom and texture rows from the top, so a point at y 0
        // reads row 359.
        return t.pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }
};

TEST_F(SoldierKitScreenshot, EachKitReadsAsItsOwnColour) {
    int n = static_cast<int>(std::size(models::kSoldierKits));
    // Soldiers stand 1.1 apart with index 3 at x = 0, so index 0 is at -3.3 and index 6 at 3.3.
    // The chest lambda repeats this formula and must change with it.
    for (int i = 0; i < n; ++i) soldier(std::string(models::kSoldierKits[i]), i % 3, (static_cast<float>(i) - 3.f) * 1.1f);
    engine.step(1.f / 60);
    Texture t = view->capture();
    std::string error;
    writePng(t, std::string(SNIPER_BINARY_DIR) + "/kits.png", error);
    // The left shoulder's side of the chest (the rifle crosses the right).
    auto chest = [&](int i) { return at(t, {(static_cast<float>(i) - 3.f) * 1.1f + 0.1f, 1.4f, -0.14f}); };
    auto sum = [](Color c) { return c.r + c.g + c.b; };
    Color woodland = chest(0), desert = chest(2), snow = chest(4), black = chest(6);
    // Checks compare channels or kits with a margin rather than fixed colours, so they depend less
    // on the exact lighting.
    EXPECT_GT(woodland.g, woodland.b + 0.04f) << "olive";
    EXPECT_GT(desert.r, woodland.r + 0.1f) << "tan";
    EXPECT_GT(desert.r, desert.b + 0.1f);
    EXPECT_GT(sum(snow), sum(desert) + 0.2f) << "white";
    EXPECT_LT(sum(black), sum(woodland) - 0.1f) << "black";
}

}  // namespace
