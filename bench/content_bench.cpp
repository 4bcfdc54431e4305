// Loading a scene file of 2,000 objects (400 uses of a four-object template
// with overrides, 400 plain objects referring to them), measured against
// parsing the same text with nlohmann-json alone in the same run.
//
// The counters of each benchmark:
//   ms            wall time of one run of the measured step
//   x_json_parse  that time divided by the time of a plain nlohmann parse of
//                 the same file (the baseline, measured in this run)
// Target: BM_LoadScene2000 well under 50 ms.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/content/ContentSystem.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// The fields cover three kinds of value the loader has to fill: a number that overrides change, a
// reference to an object elsewhere in the scene, and an array.
class BenchHealth : public Component {
public:
    int hp = 100;
    Ref<SceneObject> target;
    std::vector<float> steps;
    // The quoted names are the keys used under "fields" and "overrides" in the JSON below, so
    // renaming one here means renaming it in kTrooper and sceneText too.
    void describe(Fields& f) override { f.field("hp", hp).field("target", target).field("steps", steps); }
};

// Its two references are written differently in the template: owner by the id "#health", muzzle by
// the object name "Muzzle". offset has no value there and comes from the override in sceneText.
class BenchGun : public Component {
public:
    std::string label;
    Vec3 offset;
    Ref<BenchHealth> owner;
    Ref<Transform> muzzle;
    void describe(Fields& f) override {
        f.field("label", label).field("offset", offset).field("owner", owner).field("muzzle", muzzle);
    }
};

// 400 uses of 4 objects make 1,600, and the 400 plain ones bring the scene to the 2,000 in the
// benchmark names.
constexpr int kUses = 400;  // x 4 objects
constexpr int kPlain = 400;

// The four objects are the root, Head, Gun and, nested under Gun, Muzzle. Adding or removing one
// changes the scene's object count.
const char* kTrooper = R"({"name": "Trooper", "tag": "Enemy",
  "components": [{"type": "BenchHealth", "id": "health", "fields": {"hp": 100, "steps": [1, 2, 3]}}],
  "children": [
    {"name": "Head", "transform": {"position": [0, 1.7, 0]}},
    {"name": "Gun", "transform": {"position": [0.3, 1.2, 0.2]},
     "components": [{"type": "BenchGun", "fields": {"label": "rifle", "owner": "#health", "muzzle": "Muzzle"}}],
     "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 0.6]}}]}
  ]})";

// The text depends on nothing but the constants, so the baseline parse and the measured step work
// on identical input.
std::string sceneText() {
    std::string s = "[\n";
    for (int i = 0; i < kUses; ++i) {
        // Troopers stand in rows of 40: i = 41 gives position (1, 0, 1) and hp 91. The comma is
        // written after the last trooper as well, because plain objects follow; with kPlain at 0
        // the array would not be valid JSON.
        s += R"(  {"template": "Trooper", "id": "t)" + std::to_string(i) + R"(", "name": "Trooper)" +
             std::to_string(i) + R"(", "transform": {"position": [)" + std::to_string(i % 40) + ", 0, " +
             std::to_string(i / 40) + R"(]}, "overrides": {"": {"BenchHealth": {"hp": )" + std::to_string(50 + i) +
             R"(}}, "Gun": {"BenchGun": {"offset": [0, 0.1, 0.2]}}}},)" + "\n";
    }
    for (int i = 0; i < kPlain; ++i) {
        // Post 7 targets "#t7/Head", an object inside a template use. The modulo keeps the id
        // among existing troopers if kPlain grows beyond kUses. The last post gets no comma, which
        // closes the array correctly.
        s += R"(  {"name": "Post)" + std::to_string(i) + R"(", "tag": "Tower", "transform": {"position": [)" +
             std::to_string(i) + R"(, 5, 0], "rotation": [0, 90, 0]}, "components": [{"type": "BenchHealth", "fields": {"hp": 5, "target": "#t)" +
             std::to_string(i % kUses) + R"(/Head"}}]})" + (i + 1 < kPlain ? ",\n" : "\n");
    }
    return s + "]\n";
}

// The component types are registered under the names the JSON uses before a scene is prepared.
// Both scene benchmarks read these in-memory files, which keeps disk access out of their times.
std::shared_ptr<MemoryFiles> benchFiles() {
    ComponentRegistry::instance().add<BenchHealth>("BenchHealth");
    ComponentRegistry::instance().add<BenchGun>("BenchGun");
    auto files = std::make_shared<MemoryFiles>();
    files->put("templates/Trooper.json", kTrooper);
    files->put("scenes/Big.json", sceneText());
    return files;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline: the fastest of a few plain parses of the scene text.
double jsonParseSeconds(const std::string& text) {
    // A start value far above a real parse time lets the first run replace it. Taking the minimum
    // of seven discards runs slowed by other work on the machine.
    double best = 1e9;
    for (int i = 0; i < 7; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        auto doc = nlohmann::json::parse(text);
        // Keeps the compiler from dropping a parse whose result is unused. doc is destroyed after
        // the clock is read, so freeing it is not counted.
        benchmark::DoNotOptimize(doc);
        best = std::min(best, seconds(std::chrono::steady_clock::now() - t0));
    }
    return best;
}

// Takes both times in seconds. A total of 2 s over 100 iterations is 0.02 s each, shown as 20 ms;
// against a 0.005 s baseline that is a ratio of 4. The max avoids dividing by zero when no
// iteration ran.
void report(benchmark::State& state, double total, double baseline) {
    const double each = total / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms"] = each * 1e3;
    state.counters["x_json_parse"] = each / baseline;
}

// Parses the same text as its own baseline, so x_json_parse should lie near 1. It tends to sit
// slightly above, since a mean is compared with a minimum.
void BM_JsonParseBaseline(benchmark::State& state) {
    const std::string text = sceneText();
    const double baseline = jsonParseSeconds(text);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
        double s = seconds(std::chrono::steady_clock::now() - t0);
        // With UseManualTime the library takes this value as the iteration's time, so an iteration
        // that does not set it would distort the result.
        state.SetIterationTime(s);
        total += s;
    }
    report(state, total, baseline);
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}
BENCHMARK(BM_JsonParseBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);

// Isolates the content system's own JSON reader: no templates are expanded and no objects made, so
// the gap to the baseline is the cost of JsonFile alone.
void BM_ReadContentJson(benchmark::State& state) {
    const std::string text = sceneText();
    const double baseline = jsonParseSeconds(text);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        auto file = JsonFile::parse("scenes/Big.json", text, error);
        benchmark::DoNotOptimize(file);
        double s = seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(s);
        total += s;
    }
    report(state, total, baseline);
}
BENCHMARK(BM_ReadContentJson)->UseManualTime()->Unit(benchmark::kMillisecond);

// Parsing and checking the whole scene (the scene-list entry's prepare).
void BM_PrepareScene2000(benchmark::State& state) {
    auto files = benchFiles();
    ContentSystem content(files);
    auto entry = content.sceneEntry("scenes/Big.json");
    const double baseline = jsonParseSeconds(*files->read("scenes/Big.json"));
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        // The returned build is tested but not run, so creating the objects stays out of this
        // figure. BM_LoadScene2000 includes it.
        SceneBuild build = entry(error);
        // SkipWithError does not leave the loop body, so the lines below still run once before the
        // loop ends.
        if (!build) state.SkipWithError(error.c_str());
        double s = seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(s);
        total += s;
    }
    report(state, total, baseline);
}
BENCHMARK(BM_PrepareScene2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A full scene start in a fresh engine: prepare, build, wake.
void BM_LoadScene2000(benchmark::State& state) {
    auto files = benchFiles();
    const double baseline = jsonParseSeconds(*files->read("scenes/Big.json"));
    double total = 0;
    size_t objects = 0;
    for (auto _ : state) {
        // The engine is made before the clock starts and destroyed after it stops, so neither is
        // timed. The scene must be added before startScene(0), which picks it by index.
        Engine engine;
        auto& content = engine.addSystem<ContentSystem>(files);
        engine.scenes().add("Big", content.sceneEntry("scenes/Big.json"));
        auto t0 = std::chrono::steady_clock::now();
        if (!engine.startScene(0)) state.SkipWithError("the scene did not start");
        double s = seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(s);
        total += s;
        // Reported as a counter so that a reader can check that the load really produced the
        // intended number of objects.
        objects = engine.objectCount();
    }
    report(state, total, baseline);
    state.counters["objects"] = double(objects);
}
BENCHMARK(BM_LoadScene2000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
