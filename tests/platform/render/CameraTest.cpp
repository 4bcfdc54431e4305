// Cameras: drawing order by depth, and the mapping between the world and
// the screen (pixels, origin bottom-left) in the left-handed world.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// The 800 by 600 screen is the base of the pixel numbers in the tests below: the centre is (400,
// 300) and the top edge is y = 600.
struct CameraScene {
    testsupport::TestEngine engine{{.screen = {800, 600}}};
    // Bound from engine, so it has to be declared after it: members are initialised in the order
    // they are declared.
    Renderer& renderer = engine.renderer();

    Camera& camera(const std::string& name, float depth = 0) {
        auto* c = engine.createObject(name).addComponent<Camera>();
        c->depth = depth;
        return *c;
    }
    // Asks the renderer afresh on each call, so a test can change cameras and compare again
    // without collect().
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (Camera* c : renderer.camerasInDrawOrder()) names.push_back(c->object().name());
        return names;
    }
};

TEST(CameraOrder, CamerasDrawByRisingDepthThenInTheOrderEnabled) {
    CameraScene s;
    // Created out of depth order on purpose. View and Minimap tie at depth 0, and View comes first
    // because it was enabled first.
    s.camera("Gun", 2);
    s.camera("View", 0);
    s.camera("Sky", -1);
    s.camera("Minimap", 0);
    EXPECT_EQ(s.order(), (std::vector<std::string>{"Sky", "View", "Minimap", "Gun"}));

    // The collected frame must hold the same four cameras, with the greatest depth, 2, drawn last
    // and so on top.
    s.renderer.collect();
    ASSERT_EQ(s.renderer.frame().cameras.size(), 4u);
    EXPECT_EQ(s.renderer.frame().cameras.back().camera->object().name(), "Gun");
}

TEST(CameraOrder, DisabledCamerasAndCamerasOnInactiveObjectsDoNotDraw) {
    CameraScene s;
    Camera& view = s.camera("View");
    Camera& gun = s.camera("Gun", 1);
    // Depth 5 would put Intro last if it counted. Here the object is switched off, while for Gun
    // it is the component.
    s.camera("Intro", 5).object().setActive(false);
    gun.setEnabled(false);
    EXPECT_EQ(s.order(), (std::vector<std::string>{"View"}));
    gun.setEnabled(true);
    view.object().setActive(false);
    EXPECT_EQ(s.order(), (std::vector<std::string>{"Gun"}));
    // The order is read only after a step, so the test does not ask for the camera to be gone the
    // moment destroy() returns.
    s.engine.destroy(&gun.object());
    s.engine.step(1.f / 60);
    EXPECT_TRUE(s.order().empty());
}

TEST(CameraProjection, WorldPointsLandWhereTheViewShowsThem) {
    CameraScene s;
    Camera& cam = s.camera("View");
    cam.transform().setPosition({0, 1, 0});
    const struct {
        Vec3 world;
        bool right, above;  // of the screen centre
    } cases[] = {
        {{2, 1, 10}, true, false}, {{-2, 1, 10}, false, false}, {{0, 3, 10}, false, true}, {{0, -1, 10}, false, false},
    };
    for (const auto& c : cases) {
        Vec3 p = cam.worldToScreenPoint(c.world);
        // z is the depth along the view axis, not the straight distance: {2, 1, 10} is about 10.2
        // away from the camera but must read 10.
        EXPECT_NEAR(p.z, 10.f, 1e-3f);
        // A point level with the axis lands on the centre line itself, where rounding could tip it
        // either way, so that side is not compared.
        if (c.world.x != 0) {
            EXPECT_EQ(p.x > 400.f, c.right) << c.world.x;
        }
        if (c.world.y != 1) {
            EXPECT_EQ(p.y > 300.f, c.above) << c.world.y;
        }
    }
    Vec3 ahead = cam.worldToScreenPoint({0, 1, 25});
    EXPECT_NEAR(ahead.x, 400.f, 1e-2f);
    EXPECT_NEAR(ahead.y, 300.f, 1e-2f);

    // The top edge of the view is fieldOfView/2 above the axis.
    float up = std::tan(30.f * kDeg2Rad) * 10.f;
    // tan(30°) * 10 is about 5.77, so a point 10 ahead at height 6.77 touches the top edge of a 60
    // degree view.
    EXPECT_NEAR(cam.worldToScreenPoint({0, 1 + up, 10}).y, 600.f, 0.05f);
}

TEST(CameraProjection, RaysThroughScreenPointsHitWhatIsDrawnThere) {
    CameraScene s;
    Camera& cam = s.camera("View");
    cam.fieldOfView = 40;
    cam.transform().setPosition({3, 2, -4});
    // Moved and turned about two axes, so a skipped rotation or offset in either direction of the
    // mapping would show.
    cam.transform().setEulerAngles({10, 35, 0});
    for (Vec3 target : {Vec3{10, 0, 8}, Vec3{0, 4, 20}, Vec3{6, 2, 3}}) {
        Vec3 screen = cam.worldToScreenPoint(target);
        // The pixel alone fixes only a direction, so the ray is compared by angle: a dot product
        // of 0.99999 between unit vectors is about a quarter of a degree. screenToWorldPoint()
        // also gets the depth in screen.z and must return the point itself.
        Ray ray = cam.screenPointToRay({screen.x, screen.y});
        Vec3 toTarget = (target - ray.origin).normalized();
        EXPECT_GT(Vec3::dot(toTarget, ray.direction), 0.99999f);
        Vec3 back = cam.screenToWorldPoint(screen);
        EXPECT_NEAR(Vec3::distance(back, target), 0.f, 1e-3f);
    }
    Ray centre = cam.viewportPointToRay({0.5f, 0.5f});
    EXPECT_GT(Vec3::dot(centre.direction, cam.transform().forward()), 0.99999f);
}

TEST(CameraProjection, APartialRectKeepsItsOwnAspectAndCentre) {
    CameraScene s;
    Camera& cam = s.camera("Scope");
    // The rect is in fractions of the screen: x, y, width, height. This one covers 400 by 300
    // pixels at the bottom right, so its centre is (400 + 200, 0 + 150) = (600, 150).
    cam.rect = {0.5f, 0.f, 0.5f, 0.5f};
    EXPECT_FLOAT_EQ(cam.aspect(), 400.f / 300.f);
    Vec3 p = cam.worldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(p.x, 600.f, 1e-2f);
    EXPECT_NEAR(p.y, 150.f, 1e-2f);
}

// Two cameras carry the tag, and switching off the first hands the role to the second. With both
// off the answer is null, although the untagged "Other" is still enabled.
TEST(CameraMain, TheMainCameraIsTheEnabledOneTaggedSo) {
    CameraScene s;
    s.camera("Other");
    Camera& a = s.camera("PlayerView");
    Camera& b = s.camera("MenuView");
    a.object().setTag("MainCamera");
    b.object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(s.engine), &a);
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(s.engine), &b);
    b.object().setActive(false);
    EXPECT_EQ(Camera::main(s.engine), nullptr);
}

}  // namespace
