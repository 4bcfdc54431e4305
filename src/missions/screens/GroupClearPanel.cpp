/*
 * Runs the whole level-end from the GUI callback and tests the enemy group afresh on each pass.
 * While no capsule collider is left under the group, a pass holds the player's health, stores the
 * coins, raises the subclass's flag, draws the panel if the subclass allows it and writes the
 * clear flag. These steps repeat for as long as the group is down, so they have to bear
 * repetition; checkAudio and cleared_ mark what belongs to the first such pass. onWake has to come
 * first, since the layout is built from the screen size it reads.
 */
#include "missions/screens/GroupClearPanel.h"

#include "foundation/PrefKeys.h"
#include "missions/hud/GamePlay.h"
#include "missions/screens/PanelDepth.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/GuiFacade.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/GunHanddle.h"

namespace game {

namespace GUI = platform::GUI;
using platform::Rect;

void GroupClearPanel::describeFields(platform::Fields& f, bool coinsLast) {
    Component::describe(f);
    f.field("isAddCashe", isAddCashe);
    // This test and the one at the end are opposites, so coins is described exactly once, either
    // here or last.
    if (!coinsLast) f.field("coins", coins);
    f.field("countEnemy", countEnemy)
        .field("zombieCollection", zombieCollection)
        .field("levelClear", levelClear)
        .field("restart", restart)
        .field("menu", menu)
        .field("next", next)
        .field("LevelBreak", LevelBreak)
        .field("zombieCollectionActive", zombieCollectionActive)
        .field("gameCleardSkin", gameCleardSkin)
        .field("fpsInputController", fpsInputController)
        .field("fpsController", fpsController)
        .field("gunHandle", gunHandle)
        .field("victorySound", victorySound)
        .field("checkAudio", checkAudio)
        .field("hideTexture", hideTexture)
        .field("buttonClick", buttonClick);
    if (coinsLast) f.field("coins", coins);
}

void GroupClearPanel::onWake() {
    SW = static_cast<float>(engine().screen().width);
    SH = static_cast<float>(engine().screen().height);
}

void GroupClearPanel::onStart() {
    // PlayerFire1 and PlayerFire4 keep these flags in statics, which outlive a scene, so a new
    // level has to clear what the last one left.
    setGoToNext(false);
    setIsLevel2(false);
}

int GroupClearPanel::standingEnemies() const {
    // With no group set the count is 0, which onGui takes as a cleared level.
    if (!zombieCollection) return 0;
    return static_cast<int>(zombieCollection->getComponentsInChildren<platform::CapsuleCollider>().size());
}

Rect GroupClearPanel::titleRect() const { return {0.27f * SW, 0.1f * SH, 0.4f * SW, 0.12f * SH}; }
// The buttons' widths are fractions of the screen height.
Rect GroupClearPanel::nextButtonRect() const { return {0.3f * SW, 0.25f * SH, 0.65f * SH, 0.12f * SH}; }
// The three buttons start 0.15 of the height apart and are 0.12 high, which leaves 0.03 between
// them: on a 1080-high screen they sit at y 270, 432 and 594, each 129.6 high.
Rect GroupClearPanel::restartButtonRect() const { return {0.3f * SW, 0.4f * SH, 0.65f * SH, 0.12f * SH}; }
Rect GroupClearPanel::menuButtonRect() const { return {0.3f * SW, 0.55f * SH, 0.65f * SH, 0.12f * SH}; }

void GroupClearPanel::onGui() {
    GUI::setSkin(gameCleardSkin);
    if (standingEnemies() == 0) {
        holdHealth();
        auto& prefs = engine().prefs();
        // The stored figure is replaced by the HUD's count, not added to, so repeated passes do
        // not pay the coins twice.
        prefs.setInt(keys::Coins, coins->coinss);
        prefs.save();
        if (checkAudio) {
            platform::PlayAudioClip(*this, victorySound, transform().position(), 1.f);
            checkAudio = false;
        }
        platform::Log::info("Equal Zero");
        setGoToNext(true);
        if (drawsPanel()) drawPanel();
        keys::writeFlag(prefs, keys::level2cleared);
        prefs.save();
        platform::Log::info("level 1 comleted");
        ++zombieCollectionActive;
    }
    // Outside the test above, so the flag goes up from the first pass even while enemies still
    // stand.
    setIsLevel2(true);
}

// The first call records the health and later calls use it as a floor. Recorded at 40, a drop to
// 25 is put back to 40 on the next pass, while a rise to 60 is left alone and the floor stays 40.
void GroupClearPanel::holdHealth() {
    if (!cleared_) {
        cleared_ = true;
        healthAtClear_ = GamePlay::playerHealth;
    } else if (GamePlay::playerHealth < healthAtClear_) {
        GamePlay::playerHealth = healthAtClear_;
    }
}

void GroupClearPanel::drawPanel() {
    // The panel owns the screen now: the player's touch controls stand aside
    // under it (the won level takes no more shots).
    // The HUD's body controller sits on the player with the touch controls.
    if (auto* touch = coins && coins->fpsController ? coins->fpsController->getComponent<FPSInputControllerMobile>()
                                                    : nullptr;
        touch && touch->enabled())
        touch->setEnabled(false);
    // In front of the HUD, which goes on drawing its play rows: its coin
    // would otherwise sit on the panel's title.
    GUI::setDepth(kPanelDepth);
    GUI::DrawTexture({0, 0, SW, SH}, hideTexture);
    GUI::DrawTexture(titleRect(), levelClear);
    // This is the skin onGui set at the start of the pass. The button labels are empty, so their
    // look comes from the custom styles.
    platform::GUISkin& skin = GUI::skin();
    if (GUI::Button(nextButtonRect(), "", skin.customStyle(2))) {
        // A game-over overlay under the panel may have stopped time; the
        // next level must not start frozen.
        engine().time().setTimeScale(1);
        platform::AudioListener::setVolume(engine().prefs().getFloat(keys::SoundOn));
        engine().loadScene(nextSceneIndex());
        click();
    }
    if (GUI::Button(restartButtonRect(), "", skin.customStyle(1))) {
        engine().time().setTimeScale(1);
        platform::AudioListener::setVolume(engine().prefs().getFloat(keys::SoundOn));
        engine().loadScene(engine().activeSceneIndex());
        click();
    }
    if (GUI::Button(menuButtonRect(), "", skin.customStyle(0))) {
        engine().time().setTimeScale(1);
        engine().loadScene(kMenuScene);
        click();
    }
}

void GroupClearPanel::click() {
    if (auto* source = getComponent<platform::AudioSource>()) source->PlayOneShot(buttonClick, 2.f);
}

}  // namespace game
