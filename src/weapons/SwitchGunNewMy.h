// SwitchGunNewMy: the next-rifle button. It steps the gun handle to the next
// rifle of the pack the player chose in the shop.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
}

namespace game {

class GunHanddle;

class SwitchGunNewMy : public platform::Component {
public:
    platform::Ref<GunHanddle> gunHandle;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void SwitchGunFtn();
};

}  // namespace game
