// ParticleEffect: billboard particles for muzzle flashes, explosions, fire,
// smoke and blood. The simulation runs in the effect's frame hook on game
// time, so it behaves the same headless and in the window, and stops while
// the game is paused.
//
// A cycle lasts `duration` seconds: `burst` particles at its start and
// `rate` per second during it; with `loop` the cycles repeat. Particles leave
// within `spreadAngle` degrees of the object's forward axis (180: every way)
// from a sphere of `emitRadius`, then fall with `gravity` (negative rises)
// and slow with `drag`. Size and colour go from start to end over each
// particle's life. The object's scale multiplies sizes, speeds and radius.
//
// `preset` names a ready-made effect (muzzleFlash, explosion, fire, smoke,
// blood, dust, sparks); when set, it replaces the settings at wake.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace platform {

class Renderer;
class Operations;

struct Particle {
    Vec3 position{};  // world space
    Vec3 velocity{};
    float age = 0;
    float lifetime = 1;
    float life01() const { return lifetime > 0 ? mathf::clamp01(age / lifetime) : 1.f; }
};

class ParticleEffect : public Component {
public:
    std::string preset;
    bool playOnWake = true;
    bool loop = false;
    float duration = 1.f;
    float rate = 0.f;
    int burst = 0;
    int maxParticles = 200;
    float lifetime = 1.f;
    float lifetimeSpread = 0.f;  // +- seconds
    float speed = 1.f;
    float speedSpread = 0.f;     // +- m/s
    float spreadAngle = 15.f;
    float emitRadius = 0.f;
    float gravity = 0.f;
    float drag = 0.f;
    float startSize = 0.5f;
    float endSize = 0.5f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool additive = false;  // glows add light (flashes, fire) instead of covering
    int layer = 0;

    void describe(Fields& f) override;
    static void operations(Operations& ops);
    void onWake() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // ---- operations
    void Play();   // starts a new cycle (with its burst)
    void Stop();   // stops emitting; living particles finish their lives
    void Clear();  // removes every particle

    // Copies a preset's settings into the fields; false for an unknown name.
    bool applyPreset(const std::string& name);
    static std::vector<std::string> presetNames();

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    // Advances the effect by `dt` seconds (the frame hook does it with the
    // frame's game time).
    void simulate(float dt);

private:
    friend class Renderer;
    float scaleFactor() const;
    void emit(int count);
    void seedGenerator();

    Renderer* renderer_ = nullptr;
    int renderSlot_ = -1;
    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace platform
