/*
 * Turns a counter reaching its target into a single switch from play to the clear panel. onStart
 * lets the subclass set the target, and onFrame polls counter() until it gets there.
 * showClearPanel does the switch and then closes the isClear latch. RestartGame, MenuGame and goTo
 * each request a scene load and share leavePanel, which undoes the panel swap and hands the
 * controls back.
 */
#include "missions/screens/LevelClearScreen.h"

#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "missions/controllers/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

void LevelClearScreen::describe(Fields& f) {
    f.field("levelClearPannel", levelClearPannel)
        .field("mainGamePannel", mainGamePannel)
        .field("total", total)
        .field("fpsController", fpsController)
        .field("fpsInputController", fpsInputController)
        .field("fpsInputMobileController", fpsInputMobileController)
        .field("boombThrough", boombThrough)
        .field("isClear", isClear);
}

void LevelClearScreen::operations(Operations& ops) {
    ops.add("RestartGame", &LevelClearScreen::RestartGame);
    ops.add("MenuGame", &LevelClearScreen::MenuGame);
}

void LevelClearScreen::onStart() {
    showBanner();
    targetFromScene();
}

void LevelClearScreen::onFrame() {
    // The test is "at least", so a counter that jumps from 9 to 11 still meets a total of 10.
    if (isClear && counter() >= total) showClearPanel();
}

void LevelClearScreen::showClearPanel() {
    levelClearPannel->setActive(true);
    mainGamePannel->setActive(false);
    fpsController->setEnabled(false);
    fpsInputMobileController->setEnabled(false);
    HitCounter::isClearOrOver = true;
    boombThrough->setEnabled(false);
    const std::string& scene = engine().activeSceneName();
    if (storesFlagFor(scene)) {
        auto& prefs = engine().prefs();
        // The scene's own name is the key, so renaming a scene cuts it off from flags already
        // stored.
        keys::writeFlag(prefs, scene);
        // The flag is the player's progress: commit it now, so a crash or a
        // killed app right after the panel shows cannot take the level back.
        if (!prefs.save()) Log::warning("the clear flag \"" + scene + "\" could not be saved yet");
    }
    showPanelAdvert();
    // The counter stays at its target, so without this the panel, the save and the advert would
    // repeat each frame.
    isClear = false;
}

void LevelClearScreen::RestartGame() {
    engine().loadScene(engine().activeSceneIndex());
    leavePanel();
}

void LevelClearScreen::MenuGame() {
    engine().loadScene(0);
    leavePanel();
}

void LevelClearScreen::goTo(const std::string& scene) {
    engine().loadScene(scene);
    leavePanel();
}

void LevelClearScreen::leavePanel() {
    levelClearPannel->setActive(false);
    mainGamePannel->setActive(true);
    setPlayerControls(fpsController, fpsInputMobileController, boombThrough, true);
    showPanelAdvert();
}

}  // namespace game
