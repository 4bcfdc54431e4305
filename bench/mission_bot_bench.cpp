// The level bot playing "Mission1Level1" headless for the level's full 180
// seconds (and the few before the timer starts), assembled as the program
// assembles it, at 60 frames a second. Reports game seconds simulated per
// wall second, for the bot's run and, as the baseline measured in the same
// run, for the same level with nobody playing; the ratio is what the bot
// and the fight it makes cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kPlaySeconds = 185;  // the briefing, then the 180 s timer

struct Played {
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::string summary;
};

// Plays the level from an empty store; the bot plays when `withBot` is set.
bool play(bool withBot, Played& out) {
    Engine engine(EngineConfig{20240611, Screen{1280, 720}});
    Engine::resetStatics();
    engine.setPrefs(PrefStore::inMemory());
    app::SystemsConfig systems;
    systems.contentDir = app::findContentDir("");
    std::string error;
    if (!app::addGameSystems(engine, std::move(systems), error) || !app::startFirstScene(engine, "Mission1Level1")) {
        std::fprintf(stderr, "Mission1Level1 did not start: %s\n", error.c_str());
        return false;
    }
    auto& stats = engine.addSystem<app::bot::PlayStats>(engine);
    if (withBot) engine.addSystem<app::bot::LevelBot>(engine);
    const int frames = static_cast<int>(kPlaySeconds / kFrame);
    auto start = std::chrono::steady_clock::now();
    engine.runFrames(frames, kFrame);
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.gameSeconds = engine.time().time();
    out.summary = stats.summaryLine();
    return true;
}

double gIdleRate = 0;
double gBotRate = 0;

void run(benchmark::State& state, bool withBot, double& rate) {
    LogCapture quiet;  // the level's own lines are not the benchmark's output
    for (auto _ : state) {
        Played p;
        if (!play(withBot, p)) {
            state.SkipWithError("the level did not start");
            return;
        }
        rate = p.gameSeconds / p.wallSeconds;
        state.counters["game_s_per_wall_s"] = rate;
        state.SetLabel(p.summary);
    }
}

void BM_Mission1Level1Idle(benchmark::State& state) { run(state, false, gIdleRate); }
void BM_Mission1Level1Bot(benchmark::State& state) { run(state, true, gBotRate); }

}  // namespace

BENCHMARK(BM_Mission1Level1Idle)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Mission1Level1Bot)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gIdleRate > 0 && gBotRate > 0)
        std::printf("Mission1Level1: the bot plays %.0f game seconds per wall second, %.2fx the idle level's %.0f\n",
                    gBotRate, gBotRate / gIdleRate, gIdleRate);
    return 0;
}
