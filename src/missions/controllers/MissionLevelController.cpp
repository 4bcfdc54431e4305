/*
 * Switches a mission level between instructions, play, paused and leaving. onStart opens the
 * instructions and OKInstruction starts play; from then on each button handler changes the clock,
 * the shared pause flags, the panels and the player's controls together. PauseStaticVar::isPaused
 * and HitCounter::isClearOrOver live outside this object, so whatever a pause raises has to be
 * lowered on the way back. RestartGame and MenuGame finish through leaveLevel, while the subclass
 * hooks supply the target, the count and the advert choices.
 */
#include "missions/controllers/MissionLevelController.h"

#include <string>

#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "foundation/PrefKeys.h"
#include "missions/controllers/LevelRules.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UIText.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

void MissionLevelController::describe(Fields& f) {
    f.field("fpsController", fpsController)
        .field("fpsInputController", fpsInputController)
        .field("fpsInputMobileController", fpsInputMobileController)
        .field("boombThrough", boombThrough)
        .field("statustext", statustext)
        .field("total", total)
        .field("pausePanel", pausePanel)
        .field("panelSensitivity", panelSensitivity)
        .field("panelInstruction", panelInstruction)
        .field("panelMain", panelMain);
}

void MissionLevelController::operations(Operations& ops) {
    ops.add("OKInstruction", &MissionLevelController::OKInstruction);
    ops.add("PauseGame", &MissionLevelController::PauseGame);
    ops.add("ResumeGame", &MissionLevelController::ResumeGame);
    ops.add("RestartGame", &MissionLevelController::RestartGame);
    ops.add("MenuGame", &MissionLevelController::MenuGame);
    ops.add("sensitivityBtn", &MissionLevelController::sensitivityBtn);
}

void MissionLevelController::onStart() {
    if (bannerAtStart()) showBanner();
    // Runs before the first onFrame, so a target taken from the scene is in total by the time the
    // counter is first written.
    targetFromScene();
    AudioListener::setVolume(engine().prefs().getFloat(keys::Sound));
    panelInstruction->setActive(true);
    panelMain->setActive(false);
    // The first-person controller stays as the scene authored it.
    fpsInputMobileController->setEnabled(false);
    boombThrough->setEnabled(false);
    instructionFlag() = true;
}

void MissionLevelController::onFrame() {
    // A count of 3 against a total of 10 reads 3/10. An empty result skips the assignment, so the
    // label keeps its last text.
    if (auto count = objectiveCount(engine().activeSceneName()))
        statustext->text = std::to_string(*count) + "/" + std::to_string(total);
}

void MissionLevelController::OKInstruction() {
    panelInstruction->setActive(false);
    panelMain->setActive(true);
    setPlayerControls(fpsController, fpsInputMobileController, boombThrough, true);
    // Lowered last, once the panel is gone and the controls are back, because gameplay that waits
    // on this flag may start from here.
    instructionFlag() = false;
}

void MissionLevelController::sensitivityBtn() {
    time().setTimeScale(0);
    PauseStaticVar::isPaused = true;
    panelSensitivity->setActive(true);
    fpsController->setEnabled(false);
    // The panel's sliders are driven by touch.
    fpsInputMobileController->setEnabled(true);
    HitCounter::isClearOrOver = true;
    boombThrough->setEnabled(false);
}

void MissionLevelController::PauseGame() {
    time().setTimeScale(0);
    PauseStaticVar::isPaused = true;
    pausePanel->setActive(true);
    fpsController->setEnabled(false);
    fpsInputMobileController->setEnabled(false);
    // Raised although nothing has been won or lost; ResumeGame lowers it again.
    HitCounter::isClearOrOver = true;
    boombThrough->setEnabled(false);
    if (adverts().pause) showPanelAdvert();
}

void MissionLevelController::ResumeGame() {
    time().setTimeScale(1);
    PauseStaticVar::isPaused = false;
    pausePanel->setActive(false);
    setPlayerControls(fpsController, fpsInputMobileController, boombThrough, true);
    HitCounter::isClearOrOver = false;
    if (adverts().resume) showPanelAdvert();
}

// The reloaded scene's HitCounter clears the won/lost flag when it starts.
void MissionLevelController::RestartGame() {
    // A pause leaves the clock at 0 and isPaused raised. Both are undone before the load, since
    // isPaused is not part of the scene and would carry over into the reloaded level.
    time().setTimeScale(1);
    PauseStaticVar::isPaused = false;
    engine().loadScene(engine().activeSceneIndex());
    leaveLevel();
    if (adverts().restart) showPanelAdvert();
}

void MissionLevelController::MenuGame() {
    time().setTimeScale(1);
    PauseStaticVar::isPaused = false;
    // Scene index 0, whereas the GamePlay HUD's menu button loads its kMenuScene, which is 1.
    engine().loadScene(0);
    leaveLevel();
    if (adverts().menu) showPanelAdvert();
}

// The load takes effect after this frame; until then the panel goes and the
// controls come back, as they would on the way out of any dialog.
void MissionLevelController::leaveLevel() {
    pausePanel->setActive(false);
    setPlayerControls(fpsController, fpsInputMobileController, boombThrough, true);
}

}  // namespace game
