/*
 * Turns the output of gen_ into ranged numbers, points and rotations. Point methods redraw until a
 * candidate fits, so the number of draws per call varies. Each draw moves the shared sequence on
 * for whoever calls next.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace platform {

int Random::range(int min, int max) {
    // Returns without drawing, so an empty range leaves the sequence unchanged.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // [0,1] inclusive of both ends, then scaled
    double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(min + (max - min) * u);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.sqrLength() <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        // Squared length 1e-4 is length 0.01; shorter points are redrawn because their direction
        // is poorly defined.
        if (p.sqrLength() > 1e-4f) return p.normalized();
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.sqrLength() <= 1.f) return p;
    }
}

Quat Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = value() * 2.f * kPi, u3 = value() * 2.f * kPi;
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace platform
