/*
 * Simulates particles on the CPU: each frame ages, moves and removes the live ones, then emits new
 * ones from the rate and, at the start of a cycle, the burst. A preset is copied over the fields
 * on wake, so it overrides values set beside it. Particles are kept in world space with speed and
 * lifetime fixed at birth, while size and colour are computed from age when asked for. Random
 * numbers come from a generator seeded on first use.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
// The settings a preset replaces.
struct Preset {
    // The rows of kPresets fill these members by position, so their order must match the table's
    // columns.
    const char* name;
    bool loop;
    float duration, rate;
    int burst;
    // Spreads reach to both sides: lifetime 0.07 with spread 0.02 gives 0.05 to 0.09. Positive
    // gravity pulls down; the negative values of fire and smoke make them rise.
    float lifetime, lifetimeSpread, speed, speedSpread, spreadAngle, emitRadius, gravity, drag, startSize, endSize;
    Color startColor, endColor;
    bool additive;
};

// clang-format off
constexpr Preset kPresets[] = {
    // name          loop   dur   rate burst life  +-    speed +-    angle  radius grav   drag  size  end
    {"muzzleFlash",  false, 0.05f, 0,   12, 0.07f, 0.02f, 3.0f, 2.0f, 12.f,  0.02f, 0.f,   0.f,  0.2f, 0.05f,
     {1.f, 0.86f, 0.45f, 1.f}, {1.f, 0.45f, 0.1f, 0.f}, true},
    {"explosion",    false, 0.1f,  0,   60, 0.9f,  0.4f,  9.0f, 5.0f, 180.f, 0.4f,  -1.f,  2.5f, 1.2f, 3.2f,
     {1.f, 0.78f, 0.32f, 1.f}, {0.28f, 0.22f, 0.2f, 0.f}, true},
    {"fire",         true,  1.f,  30,    0, 0.8f,  0.3f,  0.4f, 0.2f, 180.f, 0.3f,  -3.f,  0.5f, 0.7f, 0.2f,
     {1.f, 0.62f, 0.18f, 0.9f}, {0.8f, 0.12f, 0.05f, 0.f}, true},
    {"smoke",        true,  1.f,   8,    0, 3.0f,  1.0f,  0.3f, 0.1f, 180.f, 0.3f,  -0.8f, 0.5f, 0.8f, 3.0f,
     {0.35f, 0.35f, 0.35f, 0.6f}, {0.5f, 0.5f, 0.5f, 0.f}, false},
    {"blood",        false, 0.05f, 0,   20, 0.5f,  0.2f,  2.5f, 1.5f, 35.f,  0.02f, 9.81f, 0.3f, 0.08f, 0.04f,
     {0.55f, 0.f, 0.f, 1.f}, {0.35f, 0.f, 0.f, 0.f}, false},
    {"dust",         false, 0.05f, 0,   14, 0.8f,  0.3f,  1.5f, 0.8f, 40.f,  0.05f, 2.f,   1.5f, 0.15f, 0.6f,
     {0.55f, 0.48f, 0.38f, 0.8f}, {0.55f, 0.48f, 0.38f, 0.f}, false},
    {"sparks",       false, 0.05f, 0,   16, 0.3f,  0.1f,  6.0f, 3.0f, 50.f,  0.01f, 9.81f, 0.f,  0.05f, 0.02f,
     {1.f, 0.9f, 0.5f, 1.f}, {1.f, 0.5f, 0.1f, 0.f}, true},
};
// clang-format on

// A direction within `angle` degrees of +z, spread evenly over that cap.
Vec3 coneDirection(Random& random, float angleDeg) {
    float cosMax = std::cos(mathf::clamp(angleDeg, 0.f, 180.f) * kDeg2Rad);
    // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine evenly avoids
    // crowding around the axis. An angle of 90 gives the half sphere, 180 the whole one.
    float cosT = random.range(cosMax, 1.f);
    // Rounding could push the difference just below zero, and the root would then be NaN.
    float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    float phi = random.range(0.f, 2.f * kPi);
    return {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
}
}  // namespace

void ParticleEffect::describe(Fields& f) {
    f.field("preset", preset)
        .field("playOnWake", playOnWake)
        .field("loop", loop)
        .field("duration", duration)
        .field("rate", rate)
        .field("burst", burst)
        .field("maxParticles", maxParticles)
        .field("lifetime", lifetime)
        .field("lifetimeSpread", lifetimeSpread)
        .field("speed", speed)
        .field("speedSpread", speedSpread)
        .field("spreadAngle", spreadAngle)
        .field("emitRadius", emitRadius)
        .field("gravity", gravity)
        .field("drag", drag)
        .field("startSize", startSize)
        .field("endSize", endSize)
        .field("startColor", startColor)
        .field("endColor", endColor)
        .field("additive", additive)
        .field("layer", layer);
}

void ParticleEffect::operations(Operations& ops) {
    ops.add("Play", &ParticleEffect::Play);
    ops.add("Stop", &ParticleEffect::Stop);
    ops.add("Clear", &ParticleEffect::Clear);
}

// Leaves maxParticles, layer and playOnWake as they are. An unknown name changes nothing and
// returns false.
bool ParticleEffect::applyPreset(const std::string& name) {
    for (const Preset& p : kPresets) {
        if (name != p.name) continue;
        loop = p.loop, duration = p.duration, rate = p.rate, burst = p.burst;
        lifetime = p.lifetime, lifetimeSpread = p.lifetimeSpread;
        speed = p.speed, speedSpread = p.speedSpread, spreadAngle = p.spreadAngle, emitRadius = p.emitRadius;
        gravity = p.gravity, drag = p.drag, startSize = p.startSize, endSize = p.endSize;
        startColor = p.startColor, endColor = p.endColor, additive = p.additive;
        return true;
    }
    return false;
}

std::vector<std::string> ParticleEffect::presetNames() {
    std::vector<std::string> out;
    for (const auto& p : kPresets) out.emplace_back(p.name);
    return out;
}

void ParticleEffect::onWake() {
    // An empty preset keeps the fields as set; an unknown one throws with the list of valid names.
    if (!preset.empty() && !applyPreset(preset)) {
        std::string known;
        for (const auto& n : presetNames()) known += (known.empty() ? "" : ", ") + n;
        throw std::invalid_argument("unknown particle preset \"" + preset + "\" (" + known + ")");
    }
}

void ParticleEffect::onEnable() {
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
    if (playOnWake) Play();
}

void ParticleEffect::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
    // Live particles vanish at once, and enabling again emits only if playOnWake is set or Play is
    // called. The generator keeps its state.
    emitting_ = false;
    particles_.clear();
}

void ParticleEffect::seedGenerator() {
    // Its own generator, so effects never shift the game's random sequence;
    // seeded from what is the same in every run of the same input.
    Vec3 p = transform().position();
    size_t h = std::hash<std::string>{}(object().name());
    h ^= std::hash<uint64_t>{}(time().frameCount()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    // The unequal weights tell axes apart: (1, 0, 0) sums to 3 and (0, 1, 0) to 5, so effects
    // sharing a name and a frame still differ by place.
    h ^= std::hash<float>{}(p.x * 3.f + p.y * 5.f + p.z * 7.f) + (h << 6) + (h >> 2);
    random_.seed(h);
    seeded_ = true;
}

// Restarts the cycle and fires the burst at once. Particles already in flight stay.
void ParticleEffect::Play() {
    if (!seeded_) seedGenerator();
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    emit(burst);
}

// Ends emission only; live particles finish their lifetime. Clear does the opposite and leaves
// emission running.
void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

float ParticleEffect::scaleFactor() const {
    Vec3 s = transform().lossyScale();
    // One number for all axes, so an unevenly scaled object still gets evenly scaled particles;
    // fabs keeps mirrored scales positive.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void ParticleEffect::emit(int count) {
    if (count <= 0) return;
    if (!seeded_) seedGenerator();
    float scale = scaleFactor();
    Vec3 origin = transform().position();
    Quat rotation = transform().rotation();
    // Particles beyond maxParticles are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vec3 dir = rotation * coneDirection(random_, spreadAngle);
        p.position = origin + random_.insideUnitSphere() * (emitRadius * scale);
        // A spread larger than the speed could go negative and send particles backwards; the floor
        // at 0 prevents that.
        p.velocity = dir * (std::max(0.f, speed + random_.range(-speedSpread, speedSpread)) * scale);
        p.lifetime = std::max(0.01f, lifetime + random_.range(-lifetimeSpread, lifetimeSpread));
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    // Exponential decay makes drag independent of the frame rate: two half steps slow a particle
    // as much as one full step. Drag 2.5 over 0.1 s keeps about 78 % of the speed.
    float keep = drag > 0 ? std::exp(-drag * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles free their places under maxParticles. New ones
    // first move on the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    cycleTime_ += dt;
    // Carries the fraction between frames. At rate 30 and 0.016 s the sum goes 0.48, 0.96, 1.44:
    // the third frame emits one and keeps 0.44.
    emitCarry_ += rate * dt;
    int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    emit(due);
    if (cycleTime_ >= duration) {
        if (!loop) {
            emitting_ = false;
        } else {
            // Subtracting instead of zeroing keeps the overshoot, so 1.02 of a 1 s cycle continues
            // at 0.02. The minimum lets time shrink even with a duration of 0.
            cycleTime_ -= std::max(duration, 1e-3f);
            emit(burst);
        }
    }
}

void ParticleEffect::onFrame() { simulate(time().deltaTime()); }

float ParticleEffect::sizeOf(const Particle& p) const {
    // Reads the scale now, so rescaling the object resizes live particles, though their speed
    // keeps the scale from birth.
    return mathf::lerpUnclamped(startSize, endSize, p.life01()) * scaleFactor();
}

// Each preset's end colour has alpha 0, so its particles fade out instead of popping away.
Color ParticleEffect::colorOf(const Particle& p) const { return Color::lerp(startColor, endColor, p.life01()); }

}  // namespace platform
