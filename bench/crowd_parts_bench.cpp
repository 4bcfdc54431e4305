// The soldiers' own share of a crowded frame, timed apart from the rest of
// the frame: 100, 1,000 or 3,000 riflemen copied from the range's first one (as the crowd
// benchmark places them), then, over and over, only the clip players' pass
// (AnimationSystem::render), only the soldiers' frame logic
// (MarineTroopHitDownToRun::onFrame), or a physics step after the clip
// players' pass (the hit boxes to follow). A whole frame on a machine shared with
// other builds wanders too much to show a change of a few per cent in one
// of its parts; a part run alone wanders much less.
//
// The 100-soldier runs give the per-soldier ratios (1,000 / 100 and
// 3,000 / 100; flat is 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RangeCrowd.h"
#include "enemies/MarineTroopHitDownToRun.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

constexpr int kWarmFrames = 30;

struct RangeRiflemen {
    std::unique_ptr<Engine> engine;
    std::vector<game::MarineTroopHitDownToRun*> soldiers;
    AnimationSystem* animation = nullptr;

    explicit RangeRiflemen(int count) {
        std::string error;
        engine = bench::startRangeCrowd(count, kWarmFrames, error);
        if (!engine) return;
        soldiers = engine->findObjectsOfType<game::MarineTroopHitDownToRun>();
        animation = engine->findSystem<AnimationSystem>();
    }
};

void BM_CrowdClipPlayers(benchmark::State& state) {
    LogCapture quiet;
    RangeRiflemen crowd(static_cast<int>(state.range(0)));
    if (!crowd.animation) {
        state.SkipWithError("the range did not start");
        return;
    }
    for (auto _ : state) crowd.animation->render();
}
BENCHMARK(BM_CrowdClipPlayers)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_CrowdSoldierLogic(benchmark::State& state) {
    LogCapture quiet;
    RangeRiflemen crowd(static_cast<int>(state.range(0)));
    if (crowd.soldiers.empty()) {
        state.SkipWithError("the range did not start");
        return;
    }
    for (auto _ : state)
        for (auto* soldier : crowd.soldiers) soldier->onFrame();
}
BENCHMARK(BM_CrowdSoldierLogic)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_CrowdPhysicsStep(benchmark::State& state) {
    LogCapture quiet;
    RangeRiflemen crowd(static_cast<int>(state.range(0)));
    auto* physics = crowd.engine ? crowd.engine->findSystem<PhysicsWorld>() : nullptr;
    if (!physics) {
        state.SkipWithError("the range did not start");
        return;
    }
    for (auto _ : state) {
        // Each pass moves the clip players' bones, as a frame does, so the
        // step has the hit boxes to follow that it has in play.
        crowd.animation->render();
        physics->fixedStep(bench::kFrame);
    }
}
BENCHMARK(BM_CrowdPhysicsStep)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

class FastestReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> fastest;  // family/arg -> microseconds a pass
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            double us = r.GetAdjustedRealTime();
            std::string name = r.run_name.function_name + "/" + r.run_name.args;
            auto it = fastest.find(name);
            if (it == fastest.end() || us < it->second) fastest[name] = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* family : {"BM_CrowdClipPlayers", "BM_CrowdSoldierLogic", "BM_CrowdPhysicsStep"}) {
        auto small = reporter.fastest.find(std::string(family) + "/100");
        if (small == reporter.fastest.end()) continue;
        for (int count : {1000, 3000}) {
            auto large = reporter.fastest.find(std::string(family) + "/" + std::to_string(count));
            if (large == reporter.fastest.end()) continue;
            std::printf("%-21s fastest pass: %7.1f us with 100, %7.1f us with %d; a soldier %.3f / %.3f us, ratio %.2f\n",
                        family, small->second, large->second, count, small->second / 100, large->second / count,
                        (large->second / count) / (small->second / 100));
        }
    }
    benchmark::Shutdown();
    return 0;
}
