// A crowd on the range: the shipped range scene, assembled as the program
// assembles it, with 100, 1,000 and 3,000 extra riflemen copied from its
// first rifleman and spread over the field ahead of the post, stepped
// headless at 60 frames a second. Each run reports milliseconds a frame and
// microseconds a soldier (the frame over the soldiers, and the cost each
// soldier adds to the bare range measured in the same run).
//
// Targets: 1,000 soldiers within 3 ms a frame, and the cost a soldier adds
// at 3,000 within 1.2x of what it adds at 100 (printed at the end). Each
// crowd is built and played three times and the summary takes the fastest
// run: a single run on a shared machine wanders by a factor of two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "RangeCrowd.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

constexpr int kWarmFrames = 30;
constexpr int kMeasuredFrames = 120;  // two seconds of play

struct RangeCrowd {
    std::unique_ptr<Engine> engine;
    bool ok = false;

    explicit RangeCrowd(int soldiers) {
        std::string error;
        engine = bench::startRangeCrowd(soldiers, kWarmFrames, error);
        ok = engine != nullptr;
        if (!ok) std::fprintf(stderr, "the range did not start: %s\n", error.c_str());
    }
};

double secondsPerFrame(Engine& engine) {
    auto start = std::chrono::steady_clock::now();
    engine.runFrames(kMeasuredFrames, bench::kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kMeasuredFrames;
}

std::map<int, double> gFrameSeconds;  // soldiers -> seconds a frame, for the summary

void BM_RangeCrowd(benchmark::State& state) {
    const int soldiers = static_cast<int>(state.range(0));
    LogCapture quiet;  // the range's own lines are not the benchmark's output
    for (auto _ : state) {
        state.PauseTiming();
        RangeCrowd crowd(soldiers);
        state.ResumeTiming();
        if (!crowd.ok) {
            state.SkipWithError("the range did not start");
            return;
        }
        double frame = secondsPerFrame(*crowd.engine);
        state.SetIterationTime(frame);
        auto best = gFrameSeconds.find(soldiers);
        if (best == gFrameSeconds.end() || frame < best->second) gFrameSeconds[soldiers] = frame;
        state.counters["frame_ms"] = frame * 1e3;
        if (soldiers > 0) state.counters["us_per_soldier"] = frame * 1e6 / soldiers;
        state.PauseTiming();
        crowd.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RangeCrowd)->Arg(0)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto added = [](int n) {
        auto base = gFrameSeconds.find(0), it = gFrameSeconds.find(n);
        if (base == gFrameSeconds.end() || it == gFrameSeconds.end()) return -1.0;
        return (it->second - base->second) * 1e6 / n;
    };
    for (int n : {100, 1000, 3000})
        if (gFrameSeconds.count(n))
            std::printf("%5d soldiers: %7.2f ms a frame, %6.2f us a soldier, %6.2f us added a soldier\n", n,
                        gFrameSeconds[n] * 1e3, gFrameSeconds[n] * 1e6 / n, added(n));
    if (gFrameSeconds.count(1000))
        std::printf("1000 soldiers: %.2f ms a frame (target <= 3)\n", gFrameSeconds[1000] * 1e3);
    if (added(100) > 0 && added(3000) > 0)
        std::printf("added cost a soldier 3000 vs 100: %.2f (target <= 1.2)\n", added(3000) / added(100));
    benchmark::Shutdown();
    return 0;
}
