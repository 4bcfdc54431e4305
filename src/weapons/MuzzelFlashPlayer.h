// MuzzelFlashPlayer: while its object is active, spawns a muzzle-flash copy
// at the object every frame; each copy is gone 0.2 seconds after its spawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/kit/FirstPersonInput.h"

namespace game {

class MuzzelFlashPlayer : public platform::Component {
public:
    static constexpr float kFlashSeconds = 0.2f;

    platform::Ref<platform::FirstPersonInput> fpsInputController;
    platform::Ref<platform::SceneObject> muzzelFlash;  // the flash template

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
