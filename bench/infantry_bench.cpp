// Soldiers on the move: one frame (logic, one physics step, animation) of a
// scene of patrolling and free-running soldiers over a bumpy terrain, with
// 100 and with 1,000 soldiers. The cost per soldier is printed for both and
// as a ratio (1,000 / 100; flat is about 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "enemies/infantry/Enemy.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

// Soldiers start within 190 of the centre on both axes, which leaves a margin of 20 to the
// terrain's edge.
constexpr float kHalf = 210.f;  // the terrain spans [-210, 210] on x and z
// Half a second of game time at 60 frames a second, run before measuring so that the start-up work
// of new components is not counted.
constexpr int kWarmFrames = 30;

// The engine is declared first because the two systems are created in it by the initialisers that
// follow, and members are initialised in order of declaration. The clips are held once here and
// shared by the soldiers.
struct SoldierField {
    Engine engine{EngineConfig{3, Screen{800, 600}}};
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>(engine);
    AnimationSystem& animation = engine.addSystem<AnimationSystem>(engine);
    std::shared_ptr<AnimationClip> walk = std::make_shared<AnimationClip>("walk", 1.f, WrapMode::Loop);
    std::shared_ptr<AnimationClip> idle = std::make_shared<AnimationClip>("idle1", 1.f, WrapMode::Loop);
    std::shared_ptr<AnimationClip> run = std::make_shared<AnimationClip>("Run", 0.8f, WrapMode::Loop);
    std::shared_ptr<AnimationClip> stand = std::make_shared<AnimationClip>("Idle", 1.f, WrapMode::Loop);
    Terrain* terrain = nullptr;

    // The order matters: an empty scene is started first, then build fills it inside buildScene,
    // and then the warm-up frames run. When the constructor returns, the field is ready to be
    // timed.
    explicit SoldierField(int soldiers) {
        engine.scenes().add("Field", [](std::string&) { return SceneBuild([](Engine&) {}); });
        engine.startScene("Field");
        engine.buildScene([&] { build(soldiers); });
        engine.runFrames(kWarmFrames, 1.f / 60.f);
    }

    // The terrain comes first because soldiers and patrol points take their height from it.
    void build(int soldiers) {
        SceneObject& ground = engine.createObject("Ground");
        // The terrain is placed by its corner, so moving it by -210 on x and z and giving it a
        // size of 420 centres it on the origin.
        ground.transform().setPosition({-kHalf, 0, -kHalf});
        terrain = ground.addComponent<Terrain>();
        int n = 65;
        std::vector<float> h(size_t(n * n));
        // Heights are stored row by row along z. The product of sine and cosine stays between -1
        // and 1, so the values stay between 0 and 1.
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                h[size_t(z * n + x)] = 0.5f + 0.5f * std::sin(float(x) * 0.5f) * std::cos(float(z) * 0.4f);
        terrain->size = {2 * kHalf, 12, 2 * kHalf};
        terrain->resolution = n;
        terrain->heights = h;

        // A fixed seed repeats the same layout on each run. The patrollers draw their routes from
        // the same generator, so changing the number of route points moves every soldier created
        // later.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> spread(-190.f, 190.f);
        for (int i = 0; i < soldiers; ++i) {
            Vec3 at{spread(rng), 0, spread(rng)};
            // Starts the soldier slightly above the surface, so that its capsule does not begin
            // sunk into the ground.
            at.y = terrain->sampleHeight(at) + 0.05f;
            // Alternating kinds gives 50 of each with 100 soldiers and 500 of each with 1,000. The
            // equal mix is what makes the cost per soldier comparable.
            if (i % 2 == 0) patroller(i, at, rng);
            else runner(i, at);
        }
    }

    // Gives both kinds of soldier the same controller shape, so they differ in behaviour and hit
    // boxes rather than in the capsule they move with.
    CharacterController& capsule(SceneObject& o) {
        auto* cc = o.addComponent<CharacterController>();
        cc->center = {0, 1, 0};
        cc->radius = 0.4f;
        cc->height = 1.8f;
        return *cc;
    }

    // A patroller with its hit boxes and a route of three points near it.
    void patroller(int i, Vec3 at, std::mt19937& rng) {
        std::uniform_real_distribution<float> leg(-25.f, 25.f);
        SceneObject& o = engine.createObject("Patroller" + std::to_string(i));
        o.transform().setPosition(at);
        // A kinematic body is moved by code, not pushed by gravity or contacts, so physics does
        // not fight the patrol movement.
        o.addComponent<RigidBody>()->isKinematic = true;
        capsule(o);
        o.addComponent<Animation>()->clips = {walk, idle};
        // The boxes hang in a chain and follow the soldier: the torso sits 1.2 above the root and
        // the head 0.5 above the torso, which puts it at 1.7.
        SceneObject& torso = engine.createObject("Spine1", &o);
        torso.transform().setLocalPosition({0, 1.2f, 0});
        torso.addComponent<BoxCollider>()->size = {0.44f, 0.62f, 0.28f};
        SceneObject& head = engine.createObject("Head", &torso);
        head.transform().setLocalPosition({0, 0.5f, 0});
        head.addComponent<SphereCollider>()->radius = 0.14f;
        auto* patrol = o.addComponent<game::PatrolBehavior>();
        for (int p = 0; p < 3; ++p) {
            // Points are created without a parent. As children of the soldier they would move
            // along with it and never be reached.
            SceneObject& point = engine.createObject("Point");
            Vec3 where{at.x + leg(rng), 0, at.z + leg(rng)};
            where.y = terrain->sampleHeight(where);
            point.transform().setPosition(where);
            patrol->patrolPoints.emplace_back(&point.transform());
        }
        // These are the same clip objects the Animation component was given above, so the
        // behaviour asks for clips that component holds.
        patrol->patrolWalkAnimationList = {walk};
        patrol->patrolIdleAnimationList = {idle};
    }

    // Lighter than a patroller: no rigid body, hit boxes or route. It draws nothing from the
    // generator, so editing it leaves the layout unchanged.
    void runner(int i, Vec3 at) {
        SceneObject& o = engine.createObject("Runner" + std::to_string(i));
        o.transform().setPosition(at);
        capsule(o);
        o.addComponent<Animation>()->clips = {run, stand};
        o.addComponent<game::Enemy>();
    }
};

// The field is built outside the loop and carries on from frame to frame, so the figure is an
// average over moving soldiers, not one repeated frame.
void BM_SoldiersFrame(benchmark::State& state) {
    int soldiers = static_cast<int>(state.range(0));
    SoldierField field(soldiers);
    for (auto _ : state) field.engine.step(1.f / 60.f);
    // The flags multiply the value by the iterations, divide by the time and invert the result.
    // 100 soldiers over 300 frames in 0.6 s make 50,000 per second, inverted to 20 microseconds
    // per soldier and frame.
    state.counters["per_soldier_us"] =
        benchmark::Counter(static_cast<double>(soldiers), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(soldiers) + " soldiers");
}
// The fixed count lets both sizes simulate the same 5 seconds. It also becomes part of the
// benchmark's name, which main looks up, so the two must change together.
BENCHMARK(BM_SoldiersFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(300);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;  // microseconds per frame
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregate rows such as means are left out. With repetitions, a later run of the same
        // name replaces the earlier one.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so whatever is left is a mistyped option and ends the
    // program before a long run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // If a command-line filter leaves out either size, its name is not found and the comparison is
    // not printed.
    auto small = reporter.times.find("BM_SoldiersFrame/100/iterations:300");
    auto large = reporter.times.find("BM_SoldiersFrame/1000/iterations:300");
    if (small != reporter.times.end() && large != reporter.times.end() && small->second > 0) {
        // For example, 1,000 us a frame with 100 soldiers is 10 us each, and 12,000 us with 1,000
        // is 12 us each, a ratio of 1.2.
        double perSmall = small->second / 100.0;
        double perLarge = large->second / 1000.0;
        std::printf("per soldier and frame: %.2f us with 100, %.2f us with 1000; ratio 1000/100 = %.2f (flat is ~1)\n",
                    perSmall, perLarge, perLarge / perSmall);
    }
    benchmark::Shutdown();
    return 0;
}
