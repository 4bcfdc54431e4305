/*
 * Leaves the loading scene through a coroutine, so the wait does not block the frame loop.
 */
#include "frontend/splash/LodingImgWaite.h"

#include "platform/core/Engine.h"

namespace game {

void LodingImgWaite::onFrame() { startSequence(loadScene()); }

platform::Sequence LodingImgWaite::loadScene() {
    co_await wait(kWaitSeconds);
    engine().loadScene(kTargetScene);
}

}  // namespace game
