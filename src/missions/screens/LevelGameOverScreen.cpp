/*
 * Polls the subclass's verdict each frame and swaps the game for the game-over panel at the first
 * loss. lossCondition decides both whether the level is lost and whether an advert comes with the
 * panel. The button handlers request a scene load, leave the panel and then ask for an advert,
 * which a subclass can suppress for RestartGame alone.
 */
#include "missions/screens/LevelGameOverScreen.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

void LevelGameOverScreen::describe(Fields& f) {
    f.field("levelOverPannel", levelOverPannel)
        .field("mainGamePannel", mainGamePannel)
        .field("fpsController", fpsController)
        .field("fpsInputController", fpsInputController)
        .field("fpsInputMobileController", fpsInputMobileController)
        .field("boombThrough", boombThrough)
        .field("isOver", isOver);
}

void LevelGameOverScreen::operations(Operations& ops) {
    ops.add("RestartGame", &LevelGameOverScreen::RestartGame);
    ops.add("MenuGame", &LevelGameOverScreen::MenuGame);
    ops.add("NextGame", &LevelGameOverScreen::NextGame);
}

void LevelGameOverScreen::onStart() {
    if (bannerAtStart()) showBanner();
}

void LevelGameOverScreen::onFrame() {
    // True means the screen is still waiting for a loss; once it is false the verdict is no longer
    // asked for, so the panel shows once.
    if (!isOver) return;
    Loss loss = lossCondition();
    if (loss == Loss::None) return;
    showPanel();
    if (loss == Loss::WithAdvert) showPanelAdvert();
    isOver = false;
}

void LevelGameOverScreen::showPanel() {
    levelOverPannel->setActive(true);
    mainGamePannel->setActive(false);
    fpsController->setEnabled(false);
    fpsInputMobileController->setEnabled(false);
    HitCounter::isClearOrOver = true;
    boombThrough->setEnabled(false);
}

void LevelGameOverScreen::RestartGame() {
    engine().loadScene(engine().activeSceneIndex());
    leavePanel();
    if (advertOnRestart()) showPanelAdvert();
}

void LevelGameOverScreen::MenuGame() {
    engine().loadScene(0);
    leavePanel();
    showPanelAdvert();
}

void LevelGameOverScreen::NextGame() {
    engine().loadScene(kNextSceneIndex);
    leavePanel();
    showPanelAdvert();
}

// Reverses the panel swap of showPanel but leaves the advert to the callers, because RestartGame
// asks for one only when advertOnRestart allows it.
void LevelGameOverScreen::leavePanel() {
    levelOverPannel->setActive(false);
    mainGamePannel->setActive(true);
    setPlayerControls(fpsController, fpsInputMobileController, boombThrough, true);
}

}  // namespace game
