#include "weapons/SwichGun.h"

namespace game {

bool SwichGun::isLancherActive = false;
bool SwichGun::shoot = false;

}  // namespace game
