// BloodFallDownActive: on a creature's body part. When the part's receiver
// has been hit exactly twice (the hit that deals the damage) it shows the
// blood, hides the part's mesh and shrinks the part's capsule to nothing, so
// later shots pass through.
#pragma once

#include "damage/Hit_Body.h"
#include "platform/core/Component.h"

namespace game {

class BloodFallDownActive : public platform::Component {
public:
    // ---- authored
    platform::Ref<Hit_Body> hitCheck;              // the receiver whose hit count is watched
    platform::Ref<platform::SceneObject> blood;    // the blood effect to show

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
