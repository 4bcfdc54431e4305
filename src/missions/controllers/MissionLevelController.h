// MissionLevelController: what the four mission level controllers share.
// It runs the level's retained-UI panels (instructions, main panel with the
// objective counter, pause and sensitivity panels), freezes and releases the
// player's controls and the game clock around them, and raises the shared
// pause flags that weapons and enemies respect.
//
// The missions differ in their instruction flag, whether a banner shows when
// the level starts, where the target comes from, what the counter counts and
// which buttons ask for the panel advert; each mission's class says so.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class FirstPersonController;
class FirstPersonInput;
class Operations;
class SceneObject;
class UIText;
}  // namespace platform

namespace game {

class FPSInputControllerMobile;
class BumbThrough;

class MissionLevelController : public platform::Component {
public:
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<platform::FirstPersonInput> fpsInputController;  // kept for the scene's wiring; not used
    platform::Ref<FPSInputControllerMobile> fpsInputMobileController;
    platform::Ref<BumbThrough> boombThrough;
    platform::Ref<platform::UIText> statustext;  // the objective counter, "hits/target"
    int total = 0;                               // the objective target
    platform::Ref<platform::SceneObject> pausePanel;
    platform::Ref<platform::SceneObject> panelSensitivity;
    platform::Ref<platform::SceneObject> panelInstruction;
    platform::Ref<platform::SceneObject> panelMain;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    // ---- bound to the level's buttons
    void OKInstruction();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void MenuGame();
    void sensitivityBtn();

protected:
    // Which of the level's panel actions ask for the panel advert.
    struct Adverts {
        bool pause = false;
        bool resume = false;
        bool restart = false;
        bool menu = false;
    };
    // The class's own static "instructions are up" flag.
    virtual bool& instructionFlag() = 0;
    virtual bool bannerAtStart() const = 0;
    virtual Adverts adverts() const = 0;
    // Sets `total` when the mission takes it from the scene (after every
    // component has woken); the default keeps the authored value.
    virtual void targetFromScene() {}
    // The counter shown against `total` in `scene`, or nothing when the
    // counter text is left as it is.
    virtual std::optional<int> objectiveCount(std::string_view scene) const = 0;

private:
    void leaveLevel();
};

}  // namespace game
