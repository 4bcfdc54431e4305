// Physics costs: ray casts through our API against the same casts made
// directly on the Bullet world underneath (the ratio is printed at the end,
// target at most 1.3), the cost of one physics step with 1,000 bodies, and
// the step of a crowd of animated soldiers (100, 1,000 and 3,000): what the
// step costs a soldier at 3,000 against at 100 is printed at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

constexpr int kColliders = 1000;
constexpr int kRays = 100000;
constexpr int kBodies = 1000;
constexpr float kRayLength = 150.f;

// The direction is stored at unit length, so that multiplying it by kRayLength gives the intended
// distance.
struct Ray {
    Vec3 origin, direction;
};

// 1,000 static boxes, spheres and capsules over a 200 m square, and 100,000
// rays through it, the same every run.
struct RayScene {
    // Must stay above world, whose initialiser adds the physics system to this engine.
    Engine engine;
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>(engine);
    std::vector<Ray> rays;

    RayScene() {
        // The fixed seed and the fixed order of draws keep the scene the same from run to run.
        // Adding a draw anywhere shifts all values after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spread(-100.f, 100.f), height(0.f, 20.f), unit(-1.f, 1.f),
            size(0.3f, 4.f);
        for (int i = 0; i < kColliders; ++i) {
            SceneObject& o = engine.createObject("Prop" + std::to_string(i));
            o.transform().setPosition({spread(rng), height(rng), spread(rng)});
            o.transform().setEulerAngles({unit(rng) * 180.f, unit(rng) * 180.f, 0});
            // The shapes take turns, giving 334 boxes, 333 spheres and 333 capsules, so the casts
            // meet a nearly even mix of collision tests.
            switch (i % 3) {
                case 0: o.addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)}; break;
                case 1: o.addComponent<SphereCollider>()->radius = size(rng) * 0.5f; break;
                default: {
                    auto* c = o.addComponent<CapsuleCollider>();
                    // With size between 0.3 and 4, the radius runs from 0.075 to 1 and the height
                    // from 0.6 to 8.
                    c->radius = size(rng) * 0.25f;
                    c->height = size(rng) * 2.f;
                }
            }
        }
        rays.reserve(kRays);
        // The vertical part is scaled by 0.3 before normalising, which flattens the rays so that
        // they travel through the 20 m layer of props instead of leaving it quickly.
        for (int i = 0; i < kRays; ++i)
            rays.push_back({{spread(rng), height(rng), spread(rng)}, Vec3{unit(rng), unit(rng) * 0.3f, unit(rng)}.normalized()});
        // No frame is stepped in this scene, so the queries are synchronised by hand once every
        // collider has its place and size, before the first cast.
        world.syncQueries();
    }
};

// Construction happens on the first call, which both benchmarks make before their timed loops. A
// run filtered to the step benchmark does not pay for it.
RayScene& rayScene() {
    static RayScene scene;  // built once, shared by both ray benchmarks
    return scene;
}

void BM_RaycastOurApi(benchmark::State& state) {
    RayScene& s = rayScene();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : s.rays) {
            RaycastHit hit;
            // raycast's result counts as 1 for a hit and 0 for a miss. The sum also gives the
            // result a use, so the casts cannot be optimised away.
            hits += s.world.raycast(r.origin, r.direction, kRayLength, hit);
            benchmark::DoNotOptimize(hit);
        }
    }
    // Hits for one pass over the rays. Comparing it with the same counter of the direct benchmark
    // shows whether both did the same work.
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastOurApi)->Unit(benchmark::kMillisecond);

void BM_RaycastBulletDirect(benchmark::State& state) {
    RayScene& s = rayScene();
    // This is the world behind the API, not a copy with its own colliders, so the ratio reflects
    // the wrapper and not a different scene.
    btDynamicsWorld& bt = *s.world.nativeWorld();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : s.rays) {
            // Bullet takes two end points instead of a direction and a length: from (0, 1, 0)
            // along (1, 0, 0) the ray ends at (150, 1, 0). The conversion is part of the timed
            // work.
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * kRayLength;
            // The callback keeps the closest hit found so far, so a new one is needed for each
            // ray; a reused one would carry over the previous result.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            bt.rayTest(from, to, cb);
            hits += cb.hasHit();
            benchmark::DoNotOptimize(cb);
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBulletDirect)->Unit(benchmark::kMillisecond);

// 1,000 dynamic boxes dropped in a loose lattice onto a ground plane; each
// timed iteration is one frame with one physics step, while they fall,
// collide and settle.
void BM_PhysicsStep1000Bodies(benchmark::State& state) {
    // The pile is rebuilt after this many steps, so the timing keeps covering falling and
    // colliding boxes rather than a heap long at rest. The 300 iterations cover three full scenes.
    constexpr int kStepsPerScene = 100;
    std::unique_ptr<Engine> engine;
    // Zero makes the first iteration build a scene, so no separate set-up is needed before the
    // loop.
    int stepsLeft = 0;
    for (auto _ : state) {
        if (stepsLeft == 0) {
            state.PauseTiming();
            // The old engine is destroyed before its successor is made, so two engines never exist
            // side by side. This happens while timing is paused.
            engine.reset();
            engine = std::make_unique<Engine>();
            engine->addSystem<PhysicsWorld>(*engine);
            SceneObject& ground = engine->createObject("Ground");
            // The ground box is 1 high and centred at -0.5, which puts its top face at y = 0.
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<BoxCollider>()->size = {200, 1, 200};
            for (int i = 0; i < kBodies; ++i) {
                SceneObject& o = engine->createObject("Crate");
                // The digits of i give the place in a 10 by 10 by 10 lattice: crate 345 goes to x
                // = 6, y = 4.6, z = 4.8. The integer divisions must come before the casts to
                // float.
                o.transform().setPosition({static_cast<float>(i % 10) * 1.2f, 1.f + static_cast<float>(i / 100) * 1.2f,
                                           static_cast<float>((i / 10) % 10) * 1.2f});
                // Spreads the tilts without a random generator: crate 5 gets 5 and 85 degrees.
                // Tilted boxes land on edges and corners and tumble, which makes the contacts more
                // varied.
                o.transform().setEulerAngles({static_cast<float>(i * 37 % 90), static_cast<float>(i * 53 % 90), 0});
                o.addComponent<BoxCollider>();
                o.addComponent<RigidBody>();
            }
            engine->step(0.02f);  // first step builds the bodies
            stepsLeft = kStepsPerScene;
            state.ResumeTiming();
        }
        // The timed part: one frame on the current scene, whose state carries over from the
        // previous iteration.
        engine->step(0.02f);
        --stepsLeft;
    }
    state.SetLabel(std::to_string(kBodies) + " bodies");
}
BENCHMARK(BM_PhysicsStep1000Bodies)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A soldier as physics sees one: a kinematic body on the root, moved by
// requests and turned every frame, and six hit boxes on a small skeleton
// whose bones turn every frame, over a terrain. Only the physics step is
// timed; the animation between steps is not.
struct SoldierCrowd {
    struct Soldier {
        RigidBody* body = nullptr;
        Transform* root = nullptr;
        std::vector<Transform*> bones;
    };
    Engine engine;
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>(engine);
    std::vector<Soldier> soldiers;
    float time = 0;

    explicit SoldierCrowd(int count) {
        SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({-200, 0, -20});
        auto* terrain = ground.addComponent<Terrain>();
        terrain->size = {400, 10, 400};
        terrain->resolution = 65;
        std::vector<float> heights(65 * 65);
        for (size_t i = 0; i < heights.size(); ++i) heights[i] = 0.05f * static_cast<float>((i * 7919) % 13) / 13.f;
        terrain->setHeights(65, std::move(heights));
        for (int i = 0; i < count; ++i) soldiers.push_back(spawn(i));
        world.fixedStep(kStep);  // the first step builds the bodies
    }

    Soldier spawn(int i) {
        Soldier s;
        SceneObject& root = engine.createObject("Soldier");
        root.transform().setPosition({-150.f + 4.f * static_cast<float>(i % 75), 0.5f, 4.f * static_cast<float>(i / 75)});
        s.body = root.addComponent<RigidBody>();
        s.body->isKinematic = true;
        s.body->useGravity = false;
        s.root = &root.transform();
        SceneObject& model = engine.createObject("Model", &root);
        SceneObject& hips = engine.createObject("Hips", &model);
        hips.transform().setLocalPosition({0, 1, 0});
        SceneObject& spine = engine.createObject("Spine1", &hips);
        spine.transform().setLocalPosition({0, 0.3f, 0});
        spine.addComponent<BoxCollider>()->size = {0.4f, 0.5f, 0.25f};
        SceneObject& head = engine.createObject("Head", &spine);
        head.transform().setLocalPosition({0, 0.45f, 0});
        head.addComponent<SphereCollider>()->radius = 0.12f;
        for (float side : {-1.f, 1.f}) {
            SceneObject& arm = engine.createObject("Arm", &spine);
            arm.transform().setLocalPosition({0.25f * side, 0.2f, 0});
            arm.addComponent<BoxCollider>()->size = {0.1f, 0.5f, 0.1f};
            SceneObject& leg = engine.createObject("Leg", &hips);
            leg.transform().setLocalPosition({0.12f * side, -0.45f, 0});
            leg.addComponent<BoxCollider>()->size = {0.14f, 0.8f, 0.14f};
            s.bones.push_back(&arm.transform());
            s.bones.push_back(&leg.transform());
        }
        s.bones.push_back(&spine.transform());
        s.bones.push_back(&head.transform());
        return s;
    }

    // One frame of running: every bone swings, the soldier turns a little
    // and asks to step forward.
    void animate() {
        time += kStep;
        for (size_t i = 0; i < soldiers.size(); ++i) {
            Soldier& s = soldiers[i];
            float phase = time * 8.f + static_cast<float>(i);
            for (size_t b = 0; b < s.bones.size(); ++b)
                s.bones[b]->setLocalEulerAngles({20.f * std::sin(phase + static_cast<float>(b)), 0, 0});
            s.root->setEulerAngles({0, 180.f + 5.f * std::sin(phase * 0.1f), 0});
            s.body->movePosition(s.root->position() + s.root->forward() * (3.f * kStep));
        }
    }

    static constexpr float kStep = 1.f / 60.f;
};

std::map<int, double> crowdStepSeconds;  // soldiers -> seconds a step, for the summary

void BM_SoldierCrowdStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = std::make_unique<SoldierCrowd>(count);
    for (int i = 0; i < 30; ++i) {
        crowd->animate();
        crowd->world.fixedStep(SoldierCrowd::kStep);
    }
    double best = 1e9;
    for (auto _ : state) {
        crowd->animate();
        auto start = std::chrono::steady_clock::now();
        crowd->world.fixedStep(SoldierCrowd::kStep);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    // The fastest step stands for the crowd: on a shared machine the mean
    // wanders with the neighbours' load.
    crowdStepSeconds[count] = best;
    state.counters["best_us"] = best * 1e6;
    state.SetLabel(std::to_string(count) + " soldiers");
}
BENCHMARK(BM_SoldierCrowdStep)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(200)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration so the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times are in the unit each benchmark was registered with: milliseconds for the ray casts,
    // microseconds for the step. Ratios are meaningful between benchmarks of the same unit.
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps plain runs and skips aggregates; the base class call afterwards still prints the
        // usual table.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ours = reporter.times.find("BM_RaycastOurApi");
    auto direct = reporter.times.find("BM_RaycastBulletDirect");
    if (ours != reporter.times.end() && direct != reporter.times.end() && direct->second > 0) {
        std::printf("ray casts, our API / Bullet direct: %.3f (target <= 1.3), %d rays into %d colliders\n",
                    ours->second / direct->second, kRays, kColliders);
    }
    auto step = reporter.times.find("BM_PhysicsStep1000Bodies/iterations:300");
    if (step != reporter.times.end())
        std::printf("one physics step with %d bodies: %.1f us\n", kBodies, step->second);
    for (const auto& [count, seconds] : crowdStepSeconds)
        std::printf("crowd step, %4d soldiers: %8.1f us, %.3f us a soldier\n", count, seconds * 1e6,
                    seconds * 1e6 / count);
    if (crowdStepSeconds.count(100) && crowdStepSeconds.count(3000))
        std::printf("crowd step, cost a soldier 3000 vs 100: %.2f\n",
                    (crowdStepSeconds[3000] / 3000) / (crowdStepSeconds[100] / 100));
    benchmark::Shutdown();
    return 0;
}
