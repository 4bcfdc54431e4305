// LerpOilVehicles: a convoy vehicle that closes a share of the gap to its
// destination each frame; it slows as it nears and never quite stops, so a
// checkpoint trigger authored at the destination is where it gets through.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

namespace game {

class LerpOilVehicles : public platform::Component {
public:
    platform::Ref<platform::Transform> destination;
    float speed = 0.f;  // share of the gap closed per second

    void describe(platform::Fields& f) override { f.field("destination", destination).field("speed", speed); }
    void onFrame() override;
};

}  // namespace game
