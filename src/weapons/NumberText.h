// How the game writes numbers into texts and log lines: the shortest decimal
// form that reads back as the same value ("60", "0.5", "-3"; zero as "0").
#pragma once

#include <string>

namespace game {

std::string numberText(float value);

}  // namespace game
