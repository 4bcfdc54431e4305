// SensitivitySaver: hands the stored look sensitivities ("XSens", "YSens")
// to the player's first-person controller when asked.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class FirstPersonController;
class Operations;
}  // namespace platform

namespace game {

class SensitivitySaver : public platform::Component {
public:
    platform::Ref<platform::FirstPersonController> fpsController;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    // Horizontal and vertical sensitivity from the store (0 when absent).
    void SensitivitySet();
};

}  // namespace game
