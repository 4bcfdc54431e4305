// Scene-graph costs that grow with a scene:
// - a world-position read at the bottom of a chain 8 deep against a read on
//   a root object (target: within 2x);
// - a soldier-like turn-and-step component on 10,000 objects that sit under
//   a moving parent against the same objects at the root (target: 1.3x);
// - tearing down 60,000 named, tagged objects against 6,000 (target: 10x),
//   as they are and with the caches emptied first.
// Each pair runs in the same program, five times; the ratios of the
// fastest runs are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// A chain of `depth` objects below a root, each turned and offset a little,
// and a read of the deepest one's world position (as the renderer and
// physics read a soldier's bones, several times a frame).
void BM_WorldPositionRead(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Engine engine;
    SceneObject* root = &engine.createObject("Root");
    SceneObject* leaf = root;
    for (int i = 0; i < depth; ++i) {
        leaf = &engine.createObject("Bone" + std::to_string(i), leaf);
        leaf->transform().setLocalPosition({0.1f, 0.2f, 0.05f});
        leaf->transform().setLocalEulerAngles({3.f, 5.f * static_cast<float>(i), 1.f});
    }
    Transform& read = leaf->transform();
    float sum = 0;
    for (auto _ : state) {
        sum += read.position().x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WorldPositionRead)->Arg(0)->Arg(8)->Repetitions(5);

// Turns toward a point and steps forward along its heading each frame, the
// way a running soldier does.
class TurnAndStep : public Component {
public:
    Vec3 goal{0, 0, 100};
    void onFrame() override {
        Transform& t = transform();
        Vec3 to = goal - t.position();
        to.y = 0;
        if (to.sqrLength() > 1e-4f) {
            Quat want = Quat::lookRotation(to.normalized());
            t.setRotation(Quat::slerp(t.rotation(), want, 0.2f));
        }
        t.setPosition(t.position() + t.forward() * (5.f * time().deltaTime()));
        benchmark::DoNotOptimize(t.eulerAngles());
    }
};

constexpr int kWalkers = 10000;

void BM_TurnAndStep(benchmark::State& state) {
    const bool underParent = state.range(0) != 0;
    Engine engine;
    SceneObject* parent = underParent ? &engine.createObject("Squad") : nullptr;
    if (parent) parent->transform().setPosition({10, 0, -5});
    for (int i = 0; i < kWalkers; ++i) {
        SceneObject& o = engine.createObject("Walker", parent);
        o.transform().setLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        o.addComponent<TurnAndStep>();
    }
    engine.step(1.f / 60);
    for (auto _ : state) {
        if (parent) parent->transform().rotate({0, 0.1f, 0});  // the squad itself moves
        engine.step(1.f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kWalkers);
}
BENCHMARK(BM_TurnAndStep)->Arg(0)->Arg(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// Builds `count` objects sharing a few names and tags (as copies of one
// soldier do), then times the engine tearing them down. The second argument
// first pushes the objects out of the caches: 6,000 objects just made are
// all still in the cache, 60,000 are not, and the cold runs show what the
// teardown itself costs an object at each size.
void BM_Teardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    std::vector<char> evict(cold ? size_t{128} << 20 : 0);  // well over the last-level cache
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = engine->createObject(i % 2 ? "Soldier(Clone)" : "Hips");
            o.setTag(i % 3 ? "Enemy" : "Untagged");
        }
        for (size_t at = 0; at < evict.size(); at += 64) evict[at] = static_cast<char>(evict[at] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        engine.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_Teardown)
    ->ArgsProduct({{6000, 20000, 60000}, {0}})
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Emptying the caches takes far longer than the teardown: a fixed count of rounds.
BENCHMARK(BM_Teardown)
    ->ArgsProduct({{6000, 20000, 60000}, {1}})
    ->Iterations(30)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collect : benchmark::ConsoleReporter {
        std::map<std::string, double> times;
        void ReportRuns(const std::vector<Run>& runs) override {
            // The fastest repetition: on a shared machine one run wanders
            // by a factor of two, and the ratios compare what the code costs.
            for (const auto& r : runs) {
                if (r.run_type != Run::RT_Iteration) continue;
                std::string name = r.benchmark_name();
                if (auto rep = name.find("/repeats:"); rep != std::string::npos)
                    name.erase(rep, name.find('/', rep + 1) - rep);
                auto [at, fresh] = times.emplace(name, r.GetAdjustedRealTime());
                if (!fresh) at->second = std::min(at->second, r.GetAdjustedRealTime());
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what, const std::string& a, const std::string& b, double target) {
        auto ia = reporter.times.find(a), ib = reporter.times.find(b);
        if (ia == reporter.times.end() || ib == reporter.times.end() || ib->second <= 0) return;
        std::printf("%s: %.2f (target <= %.1f)\n", what, ia->second / ib->second, target);
    };
    ratio("world position read depth 8 vs 0", "BM_WorldPositionRead/8", "BM_WorldPositionRead/0", 2.0);
    ratio("turn and step under a parent vs flat", "BM_TurnAndStep/1", "BM_TurnAndStep/0", 1.3);
    ratio("teardown 60000 vs 6000 objects", "BM_Teardown/60000/0/manual_time", "BM_Teardown/6000/0/manual_time", 10.0);
    ratio("teardown 60000 vs 6000 objects, caches emptied first", "BM_Teardown/60000/1/iterations:30/manual_time",
          "BM_Teardown/6000/1/iterations:30/manual_time", 10.0);
    benchmark::Shutdown();
    return 0;
}
