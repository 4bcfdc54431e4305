/*
 * Supplies the hooks of the shared walk; beginFrame runs ahead of the pause test, so the time
 * scale is restored on paused frames too.
 */
#include "enemies/infantry/PatrolMission1.h"

#include "missions/GamePlay.h"
#include "platform/core/Time.h"

namespace game {

void PatrolMission1::onStart() { resetRoute(); }

bool PatrolMission1::paused() const { return GamePlay::isPause; }

void PatrolMission1::beginFrame() { time().setTimeScale(1.f); }

}  // namespace game
