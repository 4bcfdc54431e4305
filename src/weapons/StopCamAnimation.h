// StopCamAnimation: ends an animated intro camera flight. Eight seconds
// after its first frame it stops the flight and shows the menu objects, and
// keeps doing so every frame after (a sequence per frame), so the menu stays
// shown even if something hides it. TouchFunction, when bound, ends the
// flight at once on a touch and puts the camera at its resting place.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class Operations;
}

namespace game {

class StopCamAnimation : public platform::Component {
public:
    static constexpr float kFlightSeconds = 8.f;
    static constexpr platform::Vec3 kRestingPlace{-33.20269f, 20.09728f, -253.9292f};

    platform::Ref<platform::Animator> animator;     // drives the flight
    platform::Ref<platform::SceneObject> menuObject; // shown when the flight ends
    platform::Ref<platform::SceneObject> cam;        // the camera object
    bool isTouch = true;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;
    platform::Sequence stopAnim();
    void TouchFunction();

private:
    void endFlight();
};

}  // namespace game
