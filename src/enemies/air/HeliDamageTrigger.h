// HeliDamageTrigger: a shot-down helicopter falls under physics; when its
// trigger meets the ground (an object tagged "terrain") its rigid body is
// frozen in every degree of freedom, so the wreck stays where it came down.
// Anything else it meets (a road, a house) lets it fall on.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HeliDamageTrigger : public platform::Component {
public:
    void onTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
