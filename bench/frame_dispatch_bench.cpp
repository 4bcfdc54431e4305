// Cost of the engine's frame dispatch against a plain loop of virtual calls
// over the same components, and the cost of scheduling sequences.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    void onFrame() override { benchmark::DoNotOptimize(++ticks); }
};

constexpr int kComponents = 10000;

struct Scene {
    Engine engine;
    std::vector<Component*> comps;
    Scene() {
        for (int i = 0; i < kComponents; ++i) comps.push_back(engine.createObject("t").addComponent<Ticker>());
        engine.step(1.f / 60);  // starts them
    }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene s;
    for (auto _ : state)
        for (Component* c : s.comps) c->onFrame();
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// A whole engine frame with 10,000 per-frame components (and nothing else).
void BM_EngineFrame(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.engine.step(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kComponents);
}

class Sequencer : public Component {
public:
    Sequence parked() { co_await wait(1e6f); }
    Sequence once() { co_await wait(0.5f); }
};

// `range(0)` live (waiting) sequences plus one new short sequence started per
// frame: the per-frame cost must not grow with the number of live sequences.
void BM_SequencesPerFrame(benchmark::State& state) {
    Engine engine;
    auto* c = engine.createObject("s").addComponent<Sequencer>();
    for (int i = 0; i < state.range(0); ++i) c->startSequence(c->parked());
    for (auto _ : state) {
        c->startSequence(c->once());
        engine.step(1.f / 60);
    }
}

}  // namespace

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_SequencesPerFrame)->Arg(500)->Arg(5000);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collect : benchmark::ConsoleReporter {
        std::vector<std::pair<std::string, double>> times;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const auto& r : runs) times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto get = [&](const std::string& n) {
        for (auto& [k, v] : reporter.times)
            if (k == n) return v;
        return 0.0;
    };
    double plain = get("BM_PlainVirtualLoop"), eng = get("BM_EngineFrame");
    if (plain > 0) std::printf("frame dispatch ratio engine/baseline: %.2f (target <= 2)\n", eng / plain);
    double s500 = get("BM_SequencesPerFrame/500"), s5000 = get("BM_SequencesPerFrame/5000");
    if (s500 > 0) std::printf("sequence scheduling 5000 vs 500 live: %.2f (flat is ~1)\n", s5000 / s500);
    benchmark::Shutdown();
    return 0;
}
