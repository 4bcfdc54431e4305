// Particle effects, simulated on game time in a headless engine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Plays particle effects in a headless engine, in steps of a sixtieth of a second, and checks
// counts, motion, size and colour against hand-worked times. ParticleScene::effect configures the
// component inside buildScene, so its settings are in place before it starts; a burst is already
// out when the call returns. Tests then run frames and read the particles directly. The template
// test also looks at what the renderer gathers, which needs a collect() after each change.
constexpr float kFrame = 1.f / 60.f;

struct ParticleScene {
    testsupport::TestEngine engine;
    // Members are initialised in the order they are declared, so the engine has to stay above this
    // reference.
    Renderer& renderer = engine.renderer();

    ParticleEffect& effect(const std::string& name, const std::function<void(ParticleEffect&)>& setup) {
        SceneObject* obj = nullptr;
        // The lambda fills obj by reference, and buildScene has to run it before returning,
        // because obj is dereferenced right after.
        engine.buildScene([&] {
            obj = &engine.createObject(name);
            setup(*obj->addComponent<ParticleEffect>());
        });
        return *obj->getComponent<ParticleEffect>();
    }
};

TEST(ParticleEffect, ABurstEmitsAtOnceAndEveryParticleDiesAtTheEndOfItsLife) {
    ParticleScene s;
    ParticleEffect& e = s.effect("Flash", [](ParticleEffect& p) {
        p.burst = 12;
        p.duration = 0.05f;
        p.lifetime = 0.5f;
    });
    // No frame has run yet: the burst comes with the start of the effect, not with its first
    // update.
    EXPECT_EQ(e.particleCount(), 12u);
    s.engine.runFrames(20, kFrame);  // 0.33 s
    EXPECT_EQ(e.particleCount(), 12u);
    EXPECT_FALSE(e.isEmitting()) << "a one-shot stops emitting after its duration";
    // 20 + 12 frames make 0.53 s, just past the lifetime of 0.5 s.
    s.engine.runFrames(12, kFrame);  // past 0.5 s
    EXPECT_EQ(e.particleCount(), 0u);
    // With emission over and the last particle gone, the effect no longer counts as alive.
    EXPECT_FALSE(e.isAlive());
}

TEST(ParticleEffect, ARateEmitsOverTheCycleAndALoopKeepsGoing) {
    const struct {
        bool loop;
        size_t aliveAfterTwoSeconds;
    } cases[] = {{false, 0}, {true, 20}};
    for (const auto& c : cases) {
        ParticleScene s;
        ParticleEffect& e = s.effect("Fire", [](ParticleEffect& p) {
            p.rate = 40;
            p.duration = 1.f;
            p.lifetime = 0.5f;
            p.maxParticles = 1000;
        });
        // Set after the effect has started but before its one-second cycle ends, which is when
        // looping makes a difference.
        e.loop = c.loop;
        s.engine.runFrames(30, kFrame);  // half a second: 40/s -> 20 alive
        EXPECT_NEAR(static_cast<double>(e.particleCount()), 20.0, 1.0);
        // One cycle stops emitting at 1 s and its last particles die at 1.5 s, so none are left at
        // 2 s. The loop stays level at 40 * 0.5 = 20. The tolerance of one allows for a birth or
        // death falling on either side of a frame.
        s.engine.runFrames(90, kFrame);  // two seconds in
        EXPECT_NEAR(static_cast<double>(e.particleCount()), static_cast<double>(c.aliveAfterTwoSeconds), 1.0)
            << (c.loop ? "loop" : "one cycle");
        EXPECT_EQ(e.isEmitting(), c.loop);
    }
}

TEST(ParticleEffect, MaxParticlesCapsTheCount) {
    ParticleScene s;
    ParticleEffect& e = s.effect("Cloud", [](ParticleEffect& p) {
        p.burst = 500;
        p.maxParticles = 40;
    });
    // The cap cuts the burst of 500 short, and the 40 emitted are all there at once.
    EXPECT_EQ(e.particleCount(), 40u);
}

TEST(ParticleEffect, AGamePauseFreezesTheParticles) {
    ParticleScene s;
    ParticleEffect& e = s.effect("Smoke", [](ParticleEffect& p) {
        p.burst = 5;
        p.lifetime = 0.2f;
        p.speed = 3;
    });
    s.engine.time().setTimeScale(0);
    Vec3 before = e.particles().front().position;
    // This is a full second of frames, five times the lifetime, so particles running on unscaled
    // time would be gone.
    s.engine.runFrames(60, kFrame);
    ASSERT_EQ(e.particleCount(), 5u);
    EXPECT_EQ(e.particles().front().position, before);
    s.engine.time().setTimeScale(1);
    // 15 frames are 0.25 s, past the lifetime of 0.2 s once time moves again.
    s.engine.runFrames(15, kFrame);
    EXPECT_EQ(e.particleCount(), 0u);
}

TEST(ParticleEffect, ParticlesLeaveAlongTheObjectsForwardAndFallWithGravity) {
    ParticleScene s;
    ParticleEffect& e = s.effect("Spray", [](ParticleEffect& p) {
        p.burst = 50;
        p.spreadAngle = 10;
        p.speed = 5;
        p.lifetime = 5;
        p.gravity = 9.81f;
    });
    // The burst went out along the old forward when the scene was built. It has to be cleared, the
    // object turned and the effect played again to get particles along +x.
    e.Clear();
    e.transform().setEulerAngles({0, 90, 0});  // forward is now +x
    e.Play();
    // A direction within 10 degrees of the axis keeps at least 5 * cos 10° = 4.92 of its speed
    // along x.
    for (const Particle& p : e.particles()) EXPECT_GT(p.velocity.x, 5.f * std::cos(10.f * kDeg2Rad) - 1e-3f);
    s.engine.runFrames(60, kFrame);
    for (const Particle& p : e.particles()) {
        // After one second gravity has taken 9.81 off the vertical speed. The spread adds at most
        // 5 * sin 10° = 0.87 upwards, so the slowest fall is about -8.94.
        EXPECT_LT(p.velocity.y, -8.5f);
        EXPECT_GT(p.position.x, 4.f);
    }
}

TEST(ParticleEffect, SizeAndColourGoFromStartToEndOverALife) {
    ParticleScene s;
    ParticleEffect& e = s.effect("Glow", [](ParticleEffect& p) {
        p.burst = 1;
        p.lifetime = 1;
        p.speed = 0;
        p.startSize = 1;
        p.endSize = 3;
        p.startColor = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 0};
    });
    e.transform().setLocalScale({2, 2, 2});
    s.engine.runFrames(30, kFrame);
    const Particle& p = e.particles().front();
    // Halfway through its life the size is (1 + 3) / 2 = 2, and the object's scale of 2 doubles
    // it.
    EXPECT_NEAR(e.sizeOf(p), 2.f * 2.f, 0.05f);
    Color c = e.colorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.b, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST(ParticleEffect, PresetsReplaceTheSettingsAndABadOneIsReported) {
    for (const std::string& name : ParticleEffect::presetNames()) {
        ParticleScene s;
        ParticleEffect& e = s.effect(name, [&](ParticleEffect& p) {
            p.preset = name;
            // Burst and rate are zeroed next to the preset, so a non-zero value afterwards can
            // come only from the preset.
            p.burst = 0;
            p.rate = 0;
        });
        EXPECT_TRUE(e.burst > 0 || e.rate > 0) << name << ": the preset set how it emits";
        bool seen = e.particleCount() > 0;
        // A preset that emits by rate may have nothing out at the start, so it gets up to half a
        // second to show a particle.
        for (int frame = 0; frame < 30 && !seen; ++frame) {
            s.engine.step(kFrame);
            seen = e.particleCount() > 0;
        }
        EXPECT_TRUE(seen) << name;
    }
    ParticleScene s;
    // The capture has to exist before the effect is built, since the unknown preset is reported
    // while the scene is set up.
    LogCapture log;
    s.effect("Odd", [](ParticleEffect& p) { p.preset = "confetti"; });
    EXPECT_TRUE(log.contains("unknown particle preset \"confetti\""));
}

TEST(ParticleEffect, CopiesOfATemplateBehaveLikeTheOriginalWouldAndDisappearWithTheirObject) {
    ParticleScene s;
    SceneObject& tpl = s.engine.createTemplate("MuzzleFlash");
    tpl.addComponent<ParticleEffect>()->preset = "muzzleFlash";
    SceneObject* a = s.engine.spawn(tpl, {0, 1, 0}, Quat::identity());
    SceneObject* b = s.engine.spawn(tpl, {5, 1, 0}, Quat::identity());
    auto* ea = a->getComponent<ParticleEffect>();
    auto* eb = b->getComponent<ParticleEffect>();
    EXPECT_TRUE(ea->additive) << "the preset applied to the copy";
    EXPECT_EQ(ea->particleCount(), static_cast<size_t>(ea->burst));
    EXPECT_EQ(eb->particleCount(), ea->particleCount());
    EXPECT_NEAR(eb->particles().front().position.x, 5.f, 0.1f);

    // collect() refreshes the frame without advancing time, so the particle counts stay
    // comparable.
    s.renderer.collect();
    EXPECT_EQ(s.renderer.frame().particles.size(), ea->particleCount() * 2);
    a->setActive(false);
    s.renderer.collect();
    EXPECT_EQ(s.renderer.frame().particles.size(), eb->particleCount());
    s.engine.destroy(b);
    // The step lets the destruction of b take effect before the renderer is asked again.
    s.engine.step(kFrame);
    EXPECT_TRUE(s.renderer.collect().particles.empty());
    // The template and the inactive copy still exist here, so zero shows that neither is
    // registered with the renderer.
    EXPECT_EQ(s.renderer.particleEffectCount(), 0u);
}

TEST(ParticleEffect, TheSameRunGivesTheSameParticles) {
    auto run = [] {
        ParticleScene s;
        ParticleEffect& e = s.effect("Blast", [](ParticleEffect& p) { p.preset = "explosion"; });
        s.engine.runFrames(10, kFrame);
        std::vector<Vec3> at;
        // Positions are copied out because the scene ends with the lambda.
        for (const Particle& p : e.particles()) at.push_back(p.position);
        return at;
    };
    // Compares for exact equality. Each run builds its own engine, so random numbers seeded from
    // the clock or carried over from the first run would make the two differ.
    EXPECT_EQ(run(), run());
}

}  // namespace
