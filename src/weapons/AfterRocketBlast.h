// AfterRocketBlast: the short-lived blast zone a rocket leaves where it burst.
// The first convoy vehicle that enters it within its second is destroyed and
// counted; touching the road first spends it for nothing.
#pragma once

#include "platform/core/Component.h"

namespace game {

class AfterRocketBlast : public platform::Component {
public:
    static constexpr float kLifeTime = 1.f;

    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;

    bool spent() const { return spent_; }

private:
    void spend();

    // Gone at the end of this frame: later contacts of the same step are not
    // a second vehicle caught.
    bool spent_ = false;
};

}  // namespace game
