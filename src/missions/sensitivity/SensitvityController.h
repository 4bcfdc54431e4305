// SensitvityController: the level's look-sensitivity panel. While the panel
// is up it stores both sliders' values every frame and shows them; Done
// applies the stored values to the player, gives the controls back, resumes
// the game at full speed and hides the panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class FirstPersonController;
class FirstPersonInput;
class Operations;
class SceneObject;
class UISlider;
class UIText;
}  // namespace platform

namespace game {

class FPSInputControllerMobile;
class BumbThrough;
class SensitivitySaver;

class SensitvityController : public platform::Component {
public:
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<platform::FirstPersonInput> fpsInputController;  // kept for the scene's wiring; not used
    platform::Ref<FPSInputControllerMobile> fpsInputMobileController;
    platform::Ref<BumbThrough> boombThrough;
    platform::Ref<SensitivitySaver> sensitivitySaver;
    platform::Ref<platform::SceneObject> xSliderObject;
    platform::Ref<platform::SceneObject> ySliderObject;
    platform::Ref<platform::UISlider> xSlider;  // found on xSliderObject at start
    platform::Ref<platform::UISlider> ySlider;  // found on ySliderObject at start
    platform::Ref<platform::UIText> xText;
    platform::Ref<platform::UIText> yText;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    void Done();
};

}  // namespace game
