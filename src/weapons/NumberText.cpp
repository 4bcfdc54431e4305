/*
 * Formats a float through std::to_chars, which ignores the locale, so the decimal separator is a
 * point everywhere.
 */
#include "weapons/NumberText.h"

#include <charconv>

namespace game {

std::string numberText(float value) {
    if (value == 0.f) return "0";  // also for -0
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace game
