// The engine's one seeded random generator. Same seed and same input give
// the same run.
#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // Whole numbers: min inclusive, max exclusive; min when the range is empty.
    int range(int min, int max);
    // Floats: both ends inclusive.
    float range(float min, float max);
    float value() { return range(0.f, 1.f); }
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    Vec2 insideUnitCircle();
    Quat rotation();

private:
    std::mt19937_64 gen_;
};

}  // namespace platform
