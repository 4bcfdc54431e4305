// Timed sequences and delayed calls run in scaled time on one timer heap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {

class Stepper : public Component {
public:
    std::vector<uint64_t> frames;  // frame of each step
    // Records the frame at the start, after a timed wait and after a one-frame wait, so the size
    // of frames tells how far the sequence has got.
    Sequence run(float w) {
        frames.push_back(time().frameCount());
        co_await wait(w);
        frames.push_back(time().frameCount());
        co_await nextFrame();
        frames.push_back(time().frameCount());
    }
    int fired = 0;
    void Fire() { ++fired; }
    std::string lastArg;
    void Named(std::string s) { lastArg = s; }
    // Binds names to methods. invoke and callOperation look operations up by these strings, so a
    // name absent here, such as "Fire2", is refused.
    static void operations(Operations& ops) {
        ops.add("Fire", &Stepper::Fire);
        ops.add("Named", &Stepper::Named);
    }
};

struct SequenceTest : ::testing::Test {
    Engine engine;
    // Built from engine, so it must stay declared after it.
    Stepper* s = engine.createObject("s").addComponent<Stepper>();
};

TEST_F(SequenceTest, ATinyWaitAndNextFrameBothResumeInALaterFrame) {
    engine.step(0.016f);
    s->startSequence(s->run(0.0001f));
    EXPECT_EQ(s->frames, (std::vector<uint64_t>{1}));  // ran to the first wait at once
    // The wait of 0.0001 s is far shorter than a frame, yet the sequence moves on only here, in
    // frame 2, and takes one step per frame.
    engine.step(0.016f);
    EXPECT_EQ(s->frames, (std::vector<uint64_t>{1, 2}));
    engine.step(0.016f);
    EXPECT_EQ(s->frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(SequenceTest, WaitsAreScaledAndHaltAtTimeScaleZero) {
    s->startSequence(s->run(1.f));
    engine.runFrames(30, 0.02f);  // 0.6 s
    EXPECT_EQ(s->frames.size(), 1u);
    engine.time().setTimeScale(0.f);
    engine.runFrames(200, 0.02f);
    EXPECT_EQ(s->frames.size(), 1u);
    engine.time().setTimeScale(2.f);
    // With the 0.6 s from before the halt this makes 1.04 s, just past the 1 s wait.
    engine.runFrames(11, 0.02f);  // 0.44 s more of game time
    EXPECT_EQ(s->frames.size(), 2u);
}

TEST_F(SequenceTest, DeactivatingTheOwnerStopsItsSequences) {
    s->startSequence(s->run(0.1f));
    s->object().setActive(false);
    // Reactivating does not revive the sequence: 0.6 s pass, well beyond its 0.1 s wait, and no
    // second step is recorded.
    s->object().setActive(true);
    engine.runFrames(30, 0.02f);
    EXPECT_EQ(s->frames.size(), 1u);
}

TEST_F(SequenceTest, DelayedAndRepeatingCallsByNameAndCancellation) {
    s->invoke("Fire", 0.5f);
    engine.runFrames(20, 0.02f);  // 0.4 s
    EXPECT_EQ(s->fired, 0);
    EXPECT_TRUE(s->isInvoking("Fire"));
    engine.runFrames(10, 0.02f);
    EXPECT_EQ(s->fired, 1);
    EXPECT_FALSE(s->isInvoking("Fire"));

    s->fired = 0;
    s->invokeRepeating("Fire", 0.f, 0.1f);
    engine.runFrames(50, 0.02f);  // 1 s: calls at 0, 0.1, ..., 0.9 or 1.0
    // Two counts are allowed because summed float steps may land on either side of the last call's
    // time.
    EXPECT_GE(s->fired, 10);
    EXPECT_LE(s->fired, 11);
    s->cancelInvoke("Fire");
    int before = s->fired;
    engine.runFrames(50, 0.02f);
    EXPECT_EQ(s->fired, before);
}

TEST_F(SequenceTest, NamedOperationsTakeTheirArgumentAndUnknownOnesAreReported) {
    EXPECT_TRUE(s->callOperation("Named", OpArg::of("Mission1Level2")));
    EXPECT_EQ(s->lastArg, "Mission1Level2");
    EXPECT_TRUE(s->callOperation("Named", OpArg::of(2)));  // a bound number reads as text
    EXPECT_EQ(s->lastArg, "2");
    LogCapture capture;
    EXPECT_FALSE(s->callOperation("Nope"));
    EXPECT_FALSE(s->callOperation("Fire2"));
    // Each failed call logs one line.
    EXPECT_EQ(capture.lines().size(), 2u);
}

class SelfStopper : public Component {
public:
    int after = 0;
    Sequence run() {
        co_await nextFrame();
        // The sequence is stopped while its own body is running. It still runs on to the next
        // co_await, so after reaches 1, but it is never resumed from there and the second
        // increment does not happen.
        object().setActive(false);  // stops this very sequence
        ++after;
        co_await wait(0.1f);
        ++after;
    }
};

TEST_F(SequenceTest, ASequenceThatDeactivatesItsOwnObjectStopsSafely) {
    auto* c = engine.createObject("self").addComponent<SelfStopper>();
    c->startSequence(c->run());
    engine.runFrames(20, 0.02f);
    EXPECT_EQ(c->after, 1);
}

}  // namespace
