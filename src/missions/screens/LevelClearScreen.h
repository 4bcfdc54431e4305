// LevelClearScreen: what the five level-clear screens share. Each frame it
// compares its level's counter with the target; the first time the target
// is reached it shows the clear panel, takes the controls away (the weapons
// go idle), stores the level's clear flag, which opens the next level in
// mission selection, and asks for the panel advert. The level goes on
// running behind the panel. Its buttons restart the level, go to the menu
// or go on to the next scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class FirstPersonController;
class FirstPersonInput;
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class FPSInputControllerMobile;
class BumbThrough;

class LevelClearScreen : public platform::Component {
public:
    platform::Ref<platform::SceneObject> levelClearPannel;
    platform::Ref<platform::SceneObject> mainGamePannel;
    int total = 0;  // the target of the level's counter
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<platform::FirstPersonInput> fpsInputController;  // kept for the scene's wiring; not used
    platform::Ref<FPSInputControllerMobile> fpsInputMobileController;
    platform::Ref<BumbThrough> boombThrough;
    bool isClear = true;  // the panel has not shown yet in this scene

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    void RestartGame();
    void MenuGame();

protected:
    // The level's counter, compared with `total`.
    virtual int counter() const = 0;
    // Whether clearing `scene` stores a flag under its name.
    virtual bool storesFlagFor(std::string_view scene) const = 0;
    // Sets `total` from the scene when the mission takes it from there.
    virtual void targetFromScene() {}

    // Loads `scene` by name, then leaves the panel.
    void goTo(const std::string& scene);
    // Hides the panel and gives the controls back, with the advert.
    void leavePanel();

private:
    void showClearPanel();
};

}  // namespace game
