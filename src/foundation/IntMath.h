// Whole-number arithmetic of scores, coins and hit points. The game's
// figures are 32-bit ints; sums that would leave that range stop at its
// ends instead of wrapping round to the other sign.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// `value` truncated toward zero and held within the int range (NaN reads 0).
inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value <= lo) return std::numeric_limits<int>::min();
    if (value >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

inline int clampToInt(int64_t value) {
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

inline int addSaturated(int a, int b) { return clampToInt(int64_t{a} + int64_t{b}); }
inline int subtractSaturated(int a, int b) { return clampToInt(int64_t{a} - int64_t{b}); }
inline int multiplySaturated(int a, int b) { return clampToInt(int64_t{a} * int64_t{b}); }
// One more, staying at the top of the range (hit counters, tallies).
inline void countUp(int& counter) { counter = addSaturated(counter, 1); }

}  // namespace game
