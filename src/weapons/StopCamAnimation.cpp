/*
 * Ends the camera flight by two routes: a delayed sequence started from onFrame, and
 * TouchFunction, which acts within the call. Both switch the animator off and the menu on, so a
 * repeat changes nothing unless something has altered them since.
 */
#include "weapons/StopCamAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace game {

void StopCamAnimation::describe(platform::Fields& f) {
    Component::describe(f);
    f.field("animator", animator).field("menuObject", menuObject).field("cam", cam).field("isTouch", isTouch);
}

void StopCamAnimation::operations(platform::Operations& ops) {
    ops.add("TouchFunction", &StopCamAnimation::TouchFunction);
}

void StopCamAnimation::onFrame() { startSequence(stopAnim()); }

platform::Sequence StopCamAnimation::stopAnim() {
    co_await wait(kFlightSeconds);
    endFlight();
    cam->setActive(true);
}

void StopCamAnimation::endFlight() {
    animator->setEnabled(false);
    menuObject->setActive(true);
}

void StopCamAnimation::TouchFunction() {
    auto* input = engine().findSystem<platform::Input>();
    if (!input) return;
    for (const platform::Touch& t : input->touches()) {
        // A finger already held or dragging is ignored; only a new touch counts.
        if (t.phase != platform::TouchPhase::Began) continue;
        // The animator goes off before the camera is moved, so that it does not drive the camera
        // away from the resting place.
        animator->setEnabled(false);
        cam->transform().setPosition(kRestingPlace);
        menuObject->setActive(true);
    }
}

}  // namespace game
