// Drawing cost at 1280x720, drawn off-screen by the GL back end, at each of
// the player's quality levels (the default first, then low and high):
//  - the range as the program plays it (the game's systems and content,
//    the player standing at his post), the scene the frame-rate goal is
//    set for;
//  - a battlefield: a terrain and a few hundred meshes (people, vehicles,
//    buildings, props), burning fires and a HUD, the heavier load.
// Each scene is also stepped with the null renderer: that baseline, measured
// in the same run, gives the cost of drawing as a ratio. The software
// renderer shares the machine's cores with whatever else runs: compare the
// levels of one run, and read the load average printed at the end.
// RENDER_BENCH_FRAMES sets the frames per measure (600 by default).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

int framesPerMeasure() {
    const char* text = std::getenv("RENDER_BENCH_FRAMES");
    int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 600;
}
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

void buildBattlefield(Engine& engine) {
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

// The figures recorded before, shown beside today's (default quality).
constexpr const char* kRecordedFigures =
    "45 fps at the start of issue 20 (battlefield); 17.7 fps last session under heavy load";

enum class Scene { Range, Battlefield };

// A fresh engine with the scene loaded, at that quality, or null.
std::unique_ptr<Engine> makeEngine(Scene scene, int quality) {
    auto engine = std::make_unique<Engine>(EngineConfig{11, Screen{1280, 720}});
    Engine::resetStatics();
    engine->setPrefs(PrefStore::inMemory());
    engine->prefs().setInt("Quality", quality);
    if (scene == Scene::Battlefield) {
        engine->buildScene([&] { buildBattlefield(*engine); });
        return engine;
    }
    engine->prefs().setInt("Player1", 1);  // rifle pack 1, as a player who met the menu
    app::SystemsConfig systems;
    systems.contentDir = app::findContentDir("");
    std::string error;
    if (!app::addGameSystems(*engine, std::move(systems), error) || !app::startFirstScene(*engine, "Range")) {
        std::fprintf(stderr, "the range did not start: %s\n", error.c_str());
        return nullptr;
    }
    return engine;
}

double secondsOf(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* qualityName(int quality) { return quality == 0 ? "low" : quality == 1 ? "default" : "high"; }

struct Measure {
    double fps = 0;
    double cpuMsPerFrame = 0;
    double vsHeadless = 0;  // the drawn run's time over the headless run's
};
// By scene and quality, for the summary.
std::map<std::pair<int, int>, Measure>& measured() {
    static std::map<std::pair<int, int>, Measure> all;
    return all;
}

void measure(benchmark::State& state, Scene scene) {
    LogCapture quiet;  // the scene's own log lines are not the benchmark's output
    const int frames = framesPerMeasure();
    for (auto _ : state) {
        int quality = static_cast<int>(state.range(0));
        auto headless = makeEngine(scene, quality);
        auto engine = makeEngine(scene, quality);
        if (!headless || !engine) {
            state.SkipWithError("the scene did not start");
            return;
        }
        double baseline = secondsOf([&] { headless->runFrames(frames, kDt); });
        std::string error;
        gl::GlBackendOptions options;
        options.finishFrames = true;  // wait for the GL so drawing time is real
        options.samples = 4;          // what the window asks for (used at high quality)
        auto view = OffscreenView::open(*engine, error, options);
        if (!view) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        engine->runFrames(10, kDt);  // shaders compiled and meshes uploaded before the clock starts
        double drawingBefore = view->backend().drawSeconds();
        std::clock_t cpuBefore = std::clock();
        double total = secondsOf([&] { engine->runFrames(frames, kDt); });
        // Processor time of every thread (the software renderer's too): the
        // work a frame takes, which the machine's load does not stretch.
        double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        double drawing = view->backend().drawSeconds() - drawingBefore;
        const gl::SceneStats& stats = view->backend().sceneStats();
        state.SetIterationTime(total);
        state.counters["fps"] = frames / total;
        state.counters["frame_ms"] = total / frames * 1e3;
        state.counters["cpu_ms_per_frame"] = cpuSeconds / frames * 1e3;
        state.counters["render_share"] = drawing / total;
        state.counters["vs_headless"] = total / baseline;
        state.counters["meshes_drawn"] = stats.meshesDrawn;
        state.counters["meshes_culled"] = stats.meshesCulled;
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = static_cast<double>(stats.trianglesDrawn);
        measured()[{static_cast<int>(scene), quality}] = {frames / total, cpuSeconds / frames * 1e3, total / baseline};
        state.SetLabel(std::string(qualityName(quality)) + " quality");
    }
}

void BM_Range(benchmark::State& state) { measure(state, Scene::Range); }
void BM_Battlefield(benchmark::State& state) { measure(state, Scene::Battlefield); }

// Quality 0 low, 1 the default, 2 high (as the settings store them).
BENCHMARK(BM_Range)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Battlefield)->ArgName("quality")->Arg(1)->Arg(0)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void printSummary() {
    double load[3] = {0, 0, 0};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = load[1] = load[2] = 0;
        std::fclose(f);
    }
    std::printf("\nframes per second at 1280x720 (load average %.1f %.1f %.1f):\n", load[0], load[1], load[2]);
    for (auto [scene, name] : {std::pair{Scene::Range, "range"}, std::pair{Scene::Battlefield, "battlefield"}}) {
        std::printf("  %-12s", name);
        for (int quality : {1, 0, 2}) {
            auto it = measured().find({static_cast<int>(scene), quality});
            if (it != measured().end())
                std::printf("  %s %.1f fps (%.0f ms of processor time a frame, %.0fx headless)", qualityName(quality),
                            it->second.fps, it->second.cpuMsPerFrame, it->second.vsHeadless);
        }
        std::printf("\n");
    }
    std::printf("  recorded before at the default quality: %s\n", kRecordedFigures);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
