// Drawing cost of a battlefield: a terrain and a few hundred meshes (people,
// vehicles, buildings, props), burning fires and a HUD, 600 frames at
// 1280x720 drawn off-screen by the GL back end. The same scene stepped with
// the null renderer is the baseline measured in the same run; the rendered
// run reports frames per second and how its frame time splits between game
// logic and drawing, at each of the player's quality levels (the default
// first, then low and high for comparison). The software renderer shares
// the machine's cores: compare the levels of one run, not runs of
// different days.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/physics/Terrain.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/Offscreen.h"

using namespace platform;

namespace {

constexpr int kFrames = 600;
constexpr int kMeshes = 300;
constexpr float kDt = 1.f / 60.f;

// Walks its object round a circle: the per-frame game logic of the scene.
class Patrol : public Component {
public:
    float radius = 5, speed = 0.5f, phase = 0;
    Vec3 centre;
    void onStart() override { centre = transform().position(); }
    void onFrame() override {
        phase += speed * time().deltaTime();
        transform().setPosition(centre + Vec3{std::cos(phase) * radius, 0, std::sin(phase) * radius});
        transform().setEulerAngles({0, -phase * kRad2Deg, 0});
    }
};

class Hud : public Component {
public:
    void onGui() override {
        GUI::Label(GUI::FractionRect(0.02f, 0.02f, 0.3f, 0.05f), "Coins 1250");
        GUI::Label(GUI::FractionRect(0.8f, 0.02f, 0.2f, 0.05f), "Ammo 5/30");
        GUI::Box(GUI::FractionRect(0.45f, 0.45f, 0.1f, 0.1f), "");
    }
};

void buildScene(Engine& engine) {
    engine.addSystem<Input>();
    engine.addSystem<Gui>(engine);
    engine.addSystem<Renderer>(engine);
    auto* air = engine.createObject("Air").addComponent<RenderSettings>();
    air->fog = true;
    engine.createObject("Sun").addComponent<Light>()->transform().setEulerAngles({50, -30, 0});

    SceneObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({-150, 0, -150});
    auto* terrain = ground.addComponent<Terrain>();
    terrain->size = {300, 15, 300};
    const int res = 129;
    std::vector<float> heights(res * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            heights[z * res + x] = 0.3f + 0.2f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
    terrain->setHeights(res, heights);
    ground.addComponent<MeshRenderer>()->mesh = "terrain";

    const char* kinds[] = {"soldier", "soldier", "soldier", "crate", "barrel", "tree", "tree",
                           "rock",    "jeep",    "tank",    "house", "sandbags", "watchtower", "helicopter"};
    Random& random = engine.random();
    for (int i = 0; i < kMeshes; ++i) {
        const char* kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
        SceneObject& o = engine.createObject(std::string(kind) + std::to_string(i));
        Vec3 at{random.range(-120.f, 120.f), 0, random.range(10.f, 250.f)};
        at.y = terrain->sampleHeight(at);
        o.transform().setPosition(at);
        o.addComponent<MeshRenderer>()->mesh = kind;
        if (i % 3 == 0) o.addComponent<Patrol>()->speed = random.range(0.2f, 1.f);
    }
    for (int i = 0; i < 6; ++i) {
        SceneObject& fire = engine.createObject("Fire" + std::to_string(i));
        fire.transform().setPosition({-50.f + 20.f * static_cast<float>(i), 8, 60});
        fire.addComponent<ParticleEffect>()->preset = "fire";
        fire.addComponent<ParticleEffect>()->preset = "smoke";
    }
    SceneObject& player = engine.createObject("Player");
    player.transform().setPosition({0, 12, -20});
    player.transform().setEulerAngles({8, 0, 0});
    player.addComponent<Camera>()->farClipPlane = 600;
    engine.createObject("Hud").addComponent<Hud>();
}

std::unique_ptr<Engine> makeEngine(int quality) {
    auto engine = std::make_unique<Engine>(EngineConfig{11, Screen{1280, 720}});
    engine->prefs().setInt("Quality", quality);
    engine->buildScene([&] { buildScene(*engine); });
    return engine;
}

double secondsOf(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderedFrames(benchmark::State& state) {
    for (auto _ : state) {
        int quality = static_cast<int>(state.range(0));
        auto headless = makeEngine(quality);
        double baseline = secondsOf([&] { headless->runFrames(kFrames, kDt); });

        auto engine = makeEngine(quality);
        std::string error;
        gl::GlBackendOptions options;
        options.finishFrames = true;  // wait for the GL so drawing time is real
        auto view = OffscreenView::open(*engine, error, options);
        if (!view) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        double total = secondsOf([&] { engine->runFrames(kFrames, kDt); });
        double drawing = view->backend().drawSeconds();
        state.SetIterationTime(total);
        state.counters["fps"] = kFrames / total;
        state.counters["frame_ms"] = total / kFrames * 1e3;
        state.counters["logic_share"] = (total - drawing) / total;
        state.counters["render_share"] = drawing / total;
        state.counters["vs_headless"] = total / baseline;
        state.counters["meshes_drawn"] = view->backend().sceneStats().meshesDrawn;
        state.counters["meshes_culled"] = view->backend().sceneStats().meshesCulled;
        if (quality == 1) state.SetLabel("default quality; last recorded figure 45 fps");
    }
}
// Quality 0 low, 1 the default, 2 high (as the settings store them).
BENCHMARK(BM_RenderedFrames)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
