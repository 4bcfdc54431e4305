// The null renderer of headless runs: what it collects each frame from the
// scene's render components.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Register.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Builds small scenes, steps the engine and reads the frame the renderer collected: mesh draws,
// lights, cameras and environment. RenderScene::mesh adds an object with a MeshRenderer, and
// drawn() steps one frame and lists the objects in it. A frame shows the scene as it was when last
// collected, so a change needs another step or collect() before it is checked. The last tests use
// a bare Engine or the component registry instead, to cover late setup and authored fields.
struct RenderScene {
    testsupport::TestEngine engine;
    Renderer& renderer = engine.renderer();

    MeshRenderer& mesh(const std::string& name, const std::string& shape = "cube", SceneObject* parent = nullptr) {
        auto* r = engine.createObject(name, parent).addComponent<MeshRenderer>();
        r->mesh = shape;
        return *r;
    }
    std::vector<std::string> drawn() {
        // Asking for the list advances the game by one frame, which is also what brings earlier
        // changes into it.
        engine.step(1.f / 60);
        std::vector<std::string> names;
        for (const MeshDraw& d : renderer.frame().meshes) names.push_back(d.source->object().name());
        // Sorted by name so that the tests do not depend on the order of drawing.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(NullRenderer, CollectsVisibleRenderersAndSkipsHiddenOnes) {
    RenderScene s;
    s.mesh("Crate");
    MeshRenderer& soldier = s.mesh("Soldier", "soldier");
    MeshRenderer& helmet = s.mesh("Helmet", "sphere", &soldier.object());
    MeshRenderer& jeep = s.mesh("Jeep", "jeep");
    MeshRenderer& shell = s.mesh("Shell", "cylinder");
    EXPECT_EQ(s.drawn(), (std::vector<std::string>{"Crate", "Helmet", "Jeep", "Shell", "Soldier"}));

    jeep.setEnabled(false);
    soldier.object().setActive(false);  // its child goes with it
    s.engine.destroy(&shell.object());
    EXPECT_EQ(s.drawn(), (std::vector<std::string>{"Crate"})) << "shell destroyed in the frame it went";

    jeep.setEnabled(true);
    soldier.object().setActive(true);
    helmet.setEnabled(false);
    EXPECT_EQ(s.drawn(), (std::vector<std::string>{"Crate", "Jeep", "Soldier"}));
    // Crate, Jeep and Soldier count; the disabled helmet and the destroyed shell do not.
    EXPECT_EQ(s.renderer.meshRendererCount(), 3u);
}

TEST(NullRenderer, DrawsEachMeshWhereItsTransformIs) {
    RenderScene s;
    MeshRenderer& base = s.mesh("Turret", "tank.turret");
    base.transform().setPosition({10, 0, 5});
    base.transform().setEulerAngles({0, 90, 0});
    // An uneven scale above a rotated child shears the child. A model matrix rebuilt from the
    // child's position, rotation and scale would get the gun wrong, so the parent's matrix has to
    // be multiplied in.
    base.transform().setLocalScale({2, 1, 3});
    MeshRenderer& gun = s.mesh("Gun", "cylinder", &base.object());
    gun.transform().setLocalPosition({0, 1, 2});
    gun.transform().setLocalEulerAngles({30, 0, 10});
    s.engine.step(1.f / 60);
    for (const MeshDraw& d : s.renderer.frame().meshes) {
        const Transform& t = d.source->transform();
        // The origin shows an error in position, the unit x point one in rotation or scale, and
        // the last point mixes the three axes.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.3f, -0.2f, 0.9f}}) {
            Vec3 expected = t.transformPoint(p);
            // The draw's matrix is checked against the transform's own point conversion.
            Vec3 got = transformPoint(d.model, p);
            EXPECT_NEAR(Vec3::distance(expected, got), 0.f, 1e-4f) << d.source->object().name();
        }
    }
}

TEST(NullRenderer, ColoursMultiplyWithTheMaterial) {
    RenderScene s;
    MeshRenderer& r = s.mesh("Sign");
    r.color = {1, 0.5f, 0.5f, 1};
    auto glow = std::make_shared<Material>();
    glow->color = {0.5f, 1, 1, 1};
    glow->emission = {0.2f, 0.2f, 0, 1};
    glow->unlit = true;
    r.material = glow;
    s.engine.step(1.f / 60);
    const MeshDraw& d = s.renderer.frame().meshes.at(0);
    // The colours multiply channel by channel: 1 * 0.5, 0.5 * 1 and 0.5 * 1 give 0.5 each, and
    // alpha stays 1.
    EXPECT_EQ(d.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(d.emission, glow->emission);
    EXPECT_TRUE(d.unlit);
}

TEST(NullRenderer, AnUnknownMeshIsReportedOnceAndNotDrawn) {
    RenderScene s;
    LogCapture log;
    s.mesh("Ufo", "spaceship");
    s.engine.runFrames(5);
    EXPECT_TRUE(s.renderer.frame().meshes.empty());
    // Five frames have run, so a report made per frame would count five.
    EXPECT_EQ(log.count("MeshRenderer on \"Ufo\": unknown mesh \"spaceship\""), 1);
}

TEST(NullRenderer, RenderersTakeTheLayerOfTheNearestRenderLayerAbove) {
    RenderScene s;
    SceneObject& gunRoot = s.engine.createObject("GunModel");
    // The root has a layer but no mesh of its own; the number is there for the renderers below it.
    gunRoot.addComponent<RenderLayer>()->layer = 8;
    s.mesh("Stock", "cube", &gunRoot);
    MeshRenderer& scope = s.mesh("Scope", "cylinder", &gunRoot);
    scope.layer = 9;
    s.mesh("Ground", "plane");
    s.engine.step(1.f / 60);
    std::map<std::string, int> layers;
    for (const MeshDraw& d : s.renderer.frame().meshes) layers[d.source->object().name()] = d.layer;
    EXPECT_EQ(layers["Stock"], 8);
    EXPECT_EQ(layers["Scope"], 9) << "its own layer wins";
    EXPECT_EQ(layers["Ground"], 0);

    Camera& view = *s.engine.createObject("View").addComponent<Camera>();
    // Clears bit 8 and leaves the others set, so the camera draws layers 0 and 9 but not 8.
    view.cullingMask = ~(1 << 8);
    EXPECT_FALSE(view.drawsLayer(8));
    EXPECT_TRUE(view.drawsLayer(0));
    EXPECT_TRUE(view.drawsLayer(9));
}

// Frame after frame the draw list follows what changed since the last one:
// moves of a parent, a render layer's number, a reparenting, a layer going
// away, a mesh swapped for another.
TEST(NullRenderer, LaterFramesFollowMovesLayersAndParents) {
    RenderScene s;
    SceneObject& gunRoot = s.engine.createObject("GunModel");
    RenderLayer& gunLayer = *gunRoot.addComponent<RenderLayer>();
    gunLayer.layer = 8;
    MeshRenderer& stock = s.mesh("Stock", "cube", &gunRoot);
    stock.transform().setLocalPosition({0, 0, 1});
    MeshRenderer& crate = s.mesh("Crate");
    // Returns a pointer into the current frame's list, so it is looked up again after each step
    // rather than kept.
    auto drawOf = [&](const MeshRenderer& r) -> const MeshDraw* {
        for (const MeshDraw& d : s.renderer.frame().meshes)
            if (d.source == &r) return &d;
        return nullptr;
    };
    auto layerOf = [&](const MeshRenderer& r) {
        s.engine.step(1.f / 60);
        const MeshDraw* d = drawOf(r);
        // -1 stands for not drawn, which keeps that case apart from the default layer 0.
        return d ? d->layer : -1;
    };
    EXPECT_EQ(layerOf(stock), 8);
    EXPECT_EQ(layerOf(crate), 0);

    gunRoot.transform().setPosition({5, 0, 0});
    s.engine.step(1.f / 60);
    ASSERT_NE(drawOf(stock), nullptr);
    // The parent at (5, 0, 0) plus the local offset (0, 0, 1) puts the stock's origin at (5, 0,
    // 1), although the stock's own transform was not touched.
    EXPECT_NEAR(Vec3::distance(transformPoint(drawOf(stock)->model, {}), {5, 0, 1}), 0.f, 1e-5f)
        << "the parent moved";

    // A plain assignment on another object: the stock's renderer is not told, yet the next frame
    // must have the new number.
    gunLayer.layer = 3;
    EXPECT_EQ(layerOf(stock), 3) << "the render layer's number changed";
    // The crate changes layer through its parent alone; nothing on its renderer is set.
    crate.transform().setParent(&gunRoot.transform());
    EXPECT_EQ(layerOf(crate), 3) << "moved under the render layer";
    crate.transform().setParent(nullptr);
    EXPECT_EQ(layerOf(crate), 0) << "moved out again";
    gunLayer.setEnabled(false);
    // A disabled render layer is passed over, and with no other one above, the stock falls back to
    // 0.
    EXPECT_EQ(layerOf(stock), 0) << "the render layer was disabled";
    gunLayer.setEnabled(true);
    EXPECT_EQ(layerOf(stock), 3);

    // Taken before the swap, to compare with the mesh of the later frame.
    auto before = drawOf(stock)->mesh;
    stock.mesh = "sphere";
    s.engine.step(1.f / 60);
    ASSERT_NE(drawOf(stock), nullptr);
    EXPECT_NE(drawOf(stock)->mesh, before) << "a new mesh";
    stock.mesh = "spaceship";
    s.engine.step(1.f / 60);
    EXPECT_EQ(drawOf(stock), nullptr) << "an unknown mesh is not drawn";
    // The bad mesh name drops just the stock's draw, and the crate stays in the list.
    EXPECT_NE(drawOf(crate), nullptr);
}

TEST(NullRenderer, TheBrightestDirectionalLightIsTheSunAndTheRestAreListed) {
    RenderScene s;
    auto light = [&](const char* name, LightType type, float intensity) -> Light& {
        auto* l = s.engine.createObject(name).addComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return *l;
    };
    // The moon is created before the sun, so taking the first directional light found would pick
    // the wrong one.
    Light& moon = light("Moon", LightType::Directional, 0.2f);
    Light& sun = light("Sun", LightType::Directional, 1.1f);
    sun.transform().setEulerAngles({90, 0, 0});  // straight down
    sun.color = {1, 0.9f, 0.8f, 1};
    Light& lamp = light("Lamp", LightType::Point, 2);
    lamp.transform().setPosition({1, 3, 1});
    lamp.range = 7;
    s.engine.step(1.f / 60);
    const RenderFrame& f = s.renderer.frame();
    // The sun's direction is the way its light travels, so a light pitched by 90 degrees gives y =
    // -1.
    EXPECT_NEAR(f.environment.sunDirection.y, -1.f, 1e-4f);
    EXPECT_EQ(f.environment.sunColor, sun.color);
    EXPECT_FLOAT_EQ(f.environment.sunIntensity, 1.1f);
    // The moon and the lamp are listed. The sun is left out because the environment already
    // carries it.
    ASSERT_EQ(f.lights.size(), 2u);
    moon.setEnabled(false);
    lamp.object().setActive(false);
    s.engine.step(1.f / 60);
    // The remaining sun is still not listed, even as the sole light in the scene.
    EXPECT_TRUE(s.renderer.frame().lights.empty());
}

TEST(NullRenderer, RenderSettingsGiveTheSkyAndFogOfTheFrame) {
    RenderScene s;
    // collect() returns the frame it gathers, so the defaults can be read before a step has run.
    EXPECT_FALSE(s.renderer.collect().environment.fog) << "no settings: the defaults";
    auto* settings = s.engine.createObject("Air").addComponent<RenderSettings>();
    settings->fog = true;
    settings->fogMode = FogMode::ExponentialSquared;
    settings->fogDensity = 0.02f;
    settings->skyTopColor = {0, 0, 1, 1};
    s.engine.step(1.f / 60);
    const Environment& e = s.renderer.frame().environment;
    EXPECT_TRUE(e.fog);
    EXPECT_EQ(e.fogMode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(e.fogDensity, 0.02f);
    EXPECT_EQ(e.skyTopColor, (Color{0, 0, 1, 1}));
}

TEST(NullRenderer, ARendererAddedLateTakesInWhatIsAlreadyThere) {
    Engine engine;
    engine.createObject("View").addComponent<Camera>();
    engine.createObject("Box").addComponent<MeshRenderer>();
    engine.createObject("Hidden").addComponent<MeshRenderer>()->setEnabled(false);
    // The renderer joins after the components exist, so it cannot rely on hearing of them as they
    // are added and has to go through the scene.
    Renderer& r = engine.addSystem<Renderer>(engine);
    engine.step(1.f / 60);
    EXPECT_EQ(r.frame().cameras.size(), 1u);
    // The disabled renderer is left out. Box names no mesh, so what is drawn is the component's
    // default one.
    EXPECT_EQ(r.frame().meshes.size(), 1u);
}

TEST(RenderRegistration, SceneFilesNameTheRenderComponents) {
    registerRenderComponents();
    for (const char* name : {"Camera", "MeshRenderer", "RenderLayer", "Light", "RenderSettings", "ParticleEffect"})
        EXPECT_NE(ComponentRegistry::instance().find(std::string_view(name)), nullptr) << name;
}

TEST(RenderRegistration, EnumsAreAuthoredByName) {
    Engine engine;
    auto* cam = engine.createObject("Gun").addComponent<Camera>();
    Fields f;
    // The entries point at the camera's own members, so loading through clear->ptr writes straight
    // into cam.
    cam->describe(f);
    const FieldEntry* clear = f.find("clearFlags");
    ASSERT_NE(clear, nullptr);
    // Loading an enum needs neither links nor assets, so this context refuses both.
    struct NoContext : FieldContext {
        bool resolveLink(const FieldValue&, LinkValue&, std::string&) override { return false; }
        std::shared_ptr<Asset> resolveAsset(std::type_index, const std::string&, std::string&) override { return {}; }
    } ctx;
    std::string error;
    EXPECT_TRUE(clear->ops->load(FieldValue(std::string("Depth")), clear->ptr, ctx, error)) << error;
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // A number is taken as well as a name: 1 is SolidColor, the second name in the list that the
    // error below gives.
    EXPECT_TRUE(clear->ops->load(FieldValue(1.0), clear->ptr, ctx, error));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // An unknown name makes the load fail, and the message has to list the valid names so that an
    // author can correct the entry.
    EXPECT_FALSE(clear->ops->load(FieldValue(std::string("Sky")), clear->ptr, ctx, error));
    EXPECT_NE(error.find("Skybox, SolidColor, Depth, Nothing"), std::string::npos) << error;
}

}  // namespace
