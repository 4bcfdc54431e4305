#include "enemies/Register.h"

#include "enemies/MarineTroopHitDownToRun.h"

namespace game {

void registerEnemies(platform::ComponentRegistry& r) { r.add<MarineTroopHitDownToRun>("MarineTroopHitDownToRun"); }

}  // namespace game
