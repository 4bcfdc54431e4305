/*
 * Registers journal-writing systems with an engine in mixed order, steps it once and compares the
 * journal with the expected phase order. A second test walks the systems of a ready-made engine,
 * checks that their phases do not go backwards, and reaches some of them by type. The last one
 * runs a scheduler twice for one frame and expects a debug build to stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "support/TestEngine.h"

namespace {

using namespace platform;

// Writes "<name>.<hook>" into a shared journal for every call it gets.
template <int N>
class Recorder : public EngineSystem {
public:
    // N is not used inside the class. It makes each Recorder<N> a type of its own, so the engine
    // gets five different system types.
    Recorder(SystemPhase phase, std::string name, std::vector<std::string>& journal)
        : phase_(phase), name_(std::move(name)), journal_(journal) {}
    SystemPhase phase() const override { return phase_; }
    void beginFrame() override { note("begin"); }
    void fixedStep(float) override { note("fixed"); }
    void render() override { note("render"); }
    void endGui() override { note("gui"); }
    void endFrame() override { note("end"); }

private:
    void note(const char* hook) { journal_.push_back(name_ + "." + hook); }
    SystemPhase phase_;
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST(SystemPhases, SystemsRunInPhaseOrderWhateverTheOrderTheyWereAddedIn) {
    // Declared before the engine because the recorders keep a reference to it: locals are
    // destroyed in reverse order, so the journal outlives them.
    std::vector<std::string> journal;
    Engine engine;
    engine.addSystem<Recorder<0>>(SystemPhase::Services, "services", journal);
    engine.addSystem<Recorder<1>>(SystemPhase::Gui, "gui", journal);
    engine.addSystem<Recorder<2>>(SystemPhase::Input, "input", journal);
    engine.addSystem<Recorder<3>>(SystemPhase::FixedStep, "physics", journal);
    // Same phase as "input": runs after it, as added.
    engine.addSystem<Recorder<4>>(SystemPhase::Input, "replay", journal);
    // The expected list has one fixed entry per system, so this step must hold exactly one fixed
    // step. Each hook runs through all five systems before the next hook starts, which gives 25
    // entries.
    engine.step(0.02f);
    const std::vector<std::string> expected = {
        "input.begin", "replay.begin", "physics.begin", "gui.begin", "services.begin",
        "input.fixed", "replay.fixed", "physics.fixed", "gui.fixed", "services.fixed",
        "input.render", "replay.render", "physics.render", "gui.render", "services.render",
        "input.gui", "replay.gui", "physics.gui", "gui.gui", "services.gui",
        "input.end", "replay.end", "physics.end", "gui.end", "services.end",
    };
    EXPECT_EQ(journal, expected);
}

TEST(SystemPhases, TheStandardSystemsSitInTheFrameOrderOfTheirPhases) {
    testsupport::TestEngine engine;
    std::vector<std::string> phases;
    SystemPhase last = SystemPhase::Input;
    for (const EngineSystem* s : engine.systemsInOrder()) {
        // Equal neighbours are allowed, because several systems may share a phase, as the two
        // input and two GUI entries below do.
        EXPECT_GE(static_cast<int>(s->phase()), static_cast<int>(last)) << phaseName(s->phase());
        last = s->phase();
        phases.push_back(phaseName(s->phase()));
    }
    const std::vector<std::string> expected = {"input", "input", "fixed step", "animation", "audio",
                                               "render", "GUI", "GUI", "services"};
    EXPECT_EQ(phases, expected);
    // Every standard system is reachable by its type.
    EXPECT_NO_THROW(engine.input());
    EXPECT_NO_THROW(engine.physics());
    EXPECT_NO_THROW(engine.ui());
    EXPECT_NO_THROW(engine.services());
}

}  // namespace

namespace {

// The engine's own invariants stop a debug build at once, with the reason.
TEST(EngineInvariantsDeathTest, DelayedCallsRunOncePerFrameAndOnlyForward) {
#ifdef NDEBUG
    // Without the check the block would simply return, and a death test fails when its statement
    // survives.
    GTEST_SKIP() << "release builds compile the checks away";
#else
    // The block runs in a child process, so the test program itself lives on. The second call
    // repeats the arguments of the first, and the text must match what the child prints as it
    // dies.
    EXPECT_DEATH(
        {
            platform::Scheduler scheduler;
            scheduler.runDue(0, 5);
            scheduler.runDue(0, 5);
        },
        "delayed calls run twice in one frame");
#endif
}

}  // namespace
