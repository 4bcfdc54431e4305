// A fingerprint of a running game: every object's name, active flag and
// world pose (bit-exact), the shared counters and every stored value. Two
// runs with the same seed and the same input give the same fingerprint.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"

namespace app {

uint64_t stateHash(platform::Engine& engine);
std::string hexHash(uint64_t hash);

}  // namespace app
