// A float written the way the game shows numbers: the shortest decimal that
// reads back as the same value ("2.5", "15", "0.0055555557").
#pragma once

#include <charconv>
#include <string>

namespace game {

inline std::string floatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace game
