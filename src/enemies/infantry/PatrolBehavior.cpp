#include "enemies/infantry/PatrolBehavior.h"

#include "foundation/PauseStaticVar.h"

namespace game {

// Also covers the first start: a component is enabled when its object wakes.
void PatrolBehavior::onEnable() { resetRoute(); }

bool PatrolBehavior::paused() const { return PauseStaticVar::isPaused; }

}  // namespace game
