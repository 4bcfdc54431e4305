#include "missions/hud/GamePlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "frontend/settings/SettingsPage.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"
#include "weapons/GunHanddle.h"
#include "weapons/PlayerSettings.h"

namespace game {

namespace GUI = platform::GUI;
using platform::Rect;
using platform::Vec2;

namespace {
// A full bar is this much narrower than its frame.
constexpr float kBarToFrame = 1.23f;
// Health points out of kFullHealth. The comparisons are strict, so exactly 500 already draws
// clockFG2 and exactly 200 draws the blinking clockFG3.
constexpr float kNeedCoverHealth = 500.f;
constexpr float kLowHealth = 200.f;
// How long setBool waits before the low-health cue may start again.
constexpr float kBreathCueSeconds = 6.2f;
}  // namespace

void GamePlay::describe(platform::Fields& f) {
    // The bar geometry, the texture widths and gunHanddle are left out of the fields below;
    // onStart and updateBarWidth work them out on every run.
    Component::describe(f);
    f.field("isAddCashe", isAddCashe)
        .field("coinsImg", coinsImg)
        .field("coinss", coinss)
        .field("coinss2", coinss2)
        .field("gameLevel", gameLevel)
        .field("bestScore", bestScore)
        .field("heliActive", heliActive)
        .field("guiSkin", guiSkin)
        .field("texPause", texPause)
        .field("clockBG", clockBG)
        .field("texScore", texScore)
        .field("texBest", texBest)
        .field("clockFG", clockFG)
        .field("clockFG2", clockFG2)
        .field("clockFG3", clockFG3)
        .field("gameOver", gameOver)
        .field("gamePause", gamePause)
        .field("shootTex", shootTex)
        .field("zoomTex", zoomTex)
        .field("texLevel1", texLevel1)
        .field("total", total)
        .field("levelCleared", levelCleared)
        .field("timeReload", timeReload)
        .field("isDeathAds", isDeathAds)
        .field("texSnipper", texSnipper)
        .field("snipper", snipper)
        .field("currentHealth", currentHealth)
        .field("fpsController", fpsController)
        .field("fpsInputController", fpsInputController)
        .field("gunHandle", gunHandle)
        .field("marine", marine)
        .field("activation", activation)
        .field("patrol", patrol)
        .field("hideTexture", hideTexture)
        .field("checkAdd", checkAdd)
        .field("breathDeathFlag", breathDeathFlag)
        .field("needCoverSound", needCoverSound)
        .field("needCoverFlag", needCoverFlag)
        .field("gameOverSound", gameOverSound)
        .field("buttonClick", buttonClick)
        .field("killImg", killImg);
}

void GamePlay::operations(platform::Operations& ops) {
    ops.add("PauseGame", &GamePlay::PauseGame);
    ops.add("ResumeGame", &GamePlay::ResumeGame);
    // drawGameOver passes this same string to invoke and isInvoking, so a rename has to be made in
    // all three places.
    ops.add("ShowAdds", &GamePlay::ShowAdds);
    ops.add("loadResources", &GamePlay::loadResources);
}

void GamePlay::onWake() {
    settingsPage_ = object().addComponent<SettingsPage>();
    // Kept disabled until the pause dialog's settings button shows it; ResumeGame disables it
    // again.
    settingsPage_->setEnabled(false);
    SW = static_cast<float>(engine().screen().width);
    SH = static_cast<float>(engine().screen().height);
    isDeathAds = true;
    checkAdd = true;
    breathDeathFlag = true;
    needCoverFlag = true;
}

void GamePlay::onStart() {
    // The stored count is read with the field's own value as its default.
    coinss += engine().prefs().getInt(keys::Coins, coinss);
    score = 0;
    playerHealth = kFullHealth;
    // A texture that is not assigned counts as width 0 instead of being dereferenced.
    clockFGMaxWidth = clockFG ? static_cast<float>(clockFG->width()) : 0.f;
    clockFG2MaxWidth = clockFG2 ? static_cast<float>(clockFG2->width()) : 0.f;
    clockFG3MaxWidth = clockFG3 ? static_cast<float>(clockFG3->width()) : 0.f;
    currentHealth = 100;
    // Position and size both scale with the screen height alone, so the bar keeps its shape on any
    // aspect ratio. A height of 1000 gives a frame at 120, 48 that is 332 wide and 43 high.
    btnHealthX = 0.12f * SH;
    btnHealthY = 0.048f * SH;
    btnHealthWidth = 0.332f * SH;
    btnHealthHeight = 0.043f * SH;
    isPause = false;
    gunHanddle = getComponent<GunHanddle>();
}

// ---- rectangles -------------------------------------------------------------

Rect GamePlay::coinIconRect() const { return GUI::FractionRect(0.3f, 0.12f, 0.1f, 0.1f); }
Rect GamePlay::coinTextRect() const { return GUI::FractionRect(0.4f, 0.12f, 0.4f, 0.4f); }
Rect GamePlay::levelPlateRect() const { return GUI::FractionRect(0.38f, 0.01f, 0.17f, 0.08f); }
Rect GamePlay::levelTitleRect() const { return GUI::FractionRect(0.4f, 0.017f, 0.25f, 0.12f); }
Rect GamePlay::pauseButtonRect() const { return {cornerShift(), 0.02f * SH, 0.1f * SW, 0.1f * SH}; }
Rect GamePlay::fireOverlayRect() const { return {GUI::screenWidth() - 200.f, 0.64f * GUI::screenHeight(), 200, 200}; }
Rect GamePlay::zoomButtonRect() const { return GUI::FractionRect(0.85f, 0.47f, 0.1f, 0.15f); }
Rect GamePlay::dialogTitleRect() const { return {0.27f * SW, 0.1f * SH, 0.4f * SW, 0.12f * SH}; }
Rect GamePlay::resumeButtonRect() const { return {0.3f * SW, 0.25f * SH, 0.65f * SH, 0.12f * SH}; }
Rect GamePlay::restartButtonRect() const { return {0.3f * SW, 0.4f * SH, 0.65f * SH, 0.12f * SH}; }
Rect GamePlay::menuButtonRect() const { return {0.3f * SW, 0.55f * SH, 0.65f * SH, 0.12f * SH}; }
Rect GamePlay::settingsButtonRect() const { return {0.3f * SW, 0.7f * SH, 0.65f * SH, 0.12f * SH}; }
Rect GamePlay::deathRestartRect() const {
    float w = GUI::screenWidth(), h = GUI::screenHeight();
    return {0.3f * w, 0.4f * h, 0.65f * h, 0.12f * h};
}
Rect GamePlay::deathMenuRect() const {
    float w = GUI::screenWidth(), h = GUI::screenHeight();
    return {0.3f * w, 0.6f * h, 0.65f * h, 0.12f * h};
}
// The fill hangs upwards from its top edge (a negative height) inside the frame.
Rect GamePlay::healthFillRect() const {
    return {0.162f * SH + cornerShift(), 1.3f * 0.065f * SH, newBarWidth, -0.6f * btnHealthHeight};
}
Rect GamePlay::killIconRect() const { return hitCountShifted(killPlateOnTheLeft()); }
Rect GamePlay::killTextRect() const { return hitCountShifted(GUI::FractionRect(0.11f, 0.16f, 0.07f, 0.1f)); }
Rect GamePlay::healthFrameRect() const {
    return {btnHealthX + cornerShift(), btnHealthY, btnHealthWidth, btnHealthHeight};
}

// The pause button and the health bar share the top left corner, the hit
// count sits below them. In a left-handed layout the rig's buttons take
// that side, so these move over to the right: the corner as one block
// (the pause button stays beside the bar's cross), the hit count's plate
// mirrored. Their pictures are not flipped.
bool GamePlay::leftHanded() const { return prefs::touchLayout(engine().prefs()).mirrored; }

float GamePlay::cornerShift() const {
    if (!leftHanded()) return 0.f;
    const float cornerWidth = btnHealthX + btnHealthWidth + kCornerMargin * SH;
    return SW - cornerWidth;
}

Rect GamePlay::killPlateOnTheLeft() { return GUI::FractionRect(0.01f, 0.15f, 0.18f, 0.1f); }

Rect GamePlay::hitCountShifted(Rect r) const {
    if (!leftHanded()) return r;
    const Rect plate = killPlateOnTheLeft();
    r.x += GUI::screenWidth() - 2.f * plate.x - plate.width;
    return r;
}

// A touch overlay under the player's layout: scaled about its centre across
// and about the edge it keeps (kept on the screen), and mirrored left for
// right. The fire plate keeps its top and the zoom plate above it its
// bottom, so larger plates grow apart instead of into each other, as their
// touch zones do.
Rect GamePlay::laidOut(Rect r, const platform::TouchLayout& layout, KeptEdge kept) {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const Vec2 centre = r.center();
    const float top = r.y, bottom = r.y + r.height;
    r.width *= layout.scale;
    r.height *= layout.scale;
    // The inner max keeps the upper bound from going below 0 when a scaled plate is wider than the
    // screen, as std::clamp needs its bounds in order. On a screen 1000 wide, a 200 plate at x 800
    // scaled by 1.5 is centred at x 750, then pulled back to 700.
    r.x = std::clamp(centre.x - r.width / 2, 0.f, std::max(0.f, w - r.width));
    const float y = kept == KeptEdge::Top ? top : bottom - r.height;
    r.y = std::clamp(y, 0.f, std::max(0.f, h - r.height));
    // Mirrored after clamping, so the result stays on the screen too: the plate at 700 with width
    // 300 lands at 0.
    if (layout.mirrored) r.x = w - r.x - r.width;
    return r;
}

// ---- the GUI pass -------------------------------------------------------------

void GamePlay::onGui() {
    // The coin keeps its shape on a screen that is not 16:9 (its rect is a
    // fraction of each side); on 16:9 it fills the rect as before.
    GUI::DrawTexture(coinIconRect(), coinsImg, GUI::ScaleMode::ScaleToFit);
    GUI::Label(coinTextRect(), std::to_string(coinss), guiSkin->customStyle(9));

    isRedarShowing = false;
    isReadarShow = false;
    GUI::setSkin(guiSkin);
    int width = static_cast<int>(GUI::screenWidth());
    guiSkin->customStyle(2).fontSize = width / 40;
    guiSkin->customStyle(3).fontSize = width / 10;

    if (!isPause && playerHealth > 0) {
        GUI::setDepth(0);
        DrawGamePlayGUI();
        // The plates are touch controls: a mouse or controller player, or a
        // panel over the game, puts them away with the rig's own buttons.
        const auto* input = engine().findSystem<platform::Input>();
        if (!isTextureFireZoom && (!input || input->touchControlsShown())) {
            // The player's touch layout (left-handed, size, opacity) moves
            // these with the touch zones they show.
            const platform::TouchLayout layout = prefs::touchLayout(engine().prefs());
            const platform::Color tint = GUI::color();
            GUI::setColor({tint.r, tint.g, tint.b, tint.a * layout.opacity});
            GUI::DrawTexture(laidOut(fireOverlayRect(), layout, KeptEdge::Top), shootTex);
            // The zoom plate only shows where the scope control is; the
            // touch zone under it does the zooming.
            GUI::Button(laidOut(zoomButtonRect(), layout, KeptEdge::Bottom), platform::GUIContent(zoomTex), guiSkin->customStyle(1));
            GUI::setColor(tint);
        }
    }
    if (isPause && playerHealth > 0) {
        isRedarShowing = true;
        DrawPauseDialog();
    }
    guiSkin->customStyle(1).fontSize = width / 30;
    updateBarWidth();
    if (playerHealth <= 0) drawGameOver();
    DrawHealthBar();
}

void GamePlay::DrawGamePlayGUI() {
    GUI::DrawTexture(levelPlateRect(), gameLevel);
    GUI::DrawTexture(levelTitleRect(), texLevel1);
    if (GUI::Button(pauseButtonRect(), platform::GUIContent(texPause), guiSkin->customStyle(0))) PauseGame();
}

// Leaves the clock alone: DrawPauseDialog sets the time scale to 0 once isPause is seen.
void GamePlay::PauseGame() {
    isPause = true;
    enableControls(false);
    isHideCrossOver = true;
    click();
}

// The dialog's Resume; Escape on the desktop too. A dead player stays on the
// game-over overlay.
void GamePlay::ResumeGame() {
    // The health check matters because resuming sets the clock running and gives the controls
    // back, which must not happen under the game-over overlay.
    if (!isPause || playerHealth <= 0) return;
    if (settingsPage_) settingsPage_->setEnabled(false);
    isPause = false;
    engine().time().setTimeScale(1);
    enableControls(true);
    isHideCrossOver = false;
    click();
}

void GamePlay::DrawPauseDialog() {
    isPause = true;
    isHideCrossOver = false;
    isReadarShow = true;
    platform::GUISkin& skin = GUI::skin();
    // Written to the current skin on every pass. The thumb is a tenth of the bar, so a 332 pixel
    // slider gets a thumb of 33.2.
    skin.horizontalSlider.fixedWidth = btnHealthWidth;
    skin.horizontalSlider.fixedHeight = btnHealthHeight;
    skin.horizontalSliderThumb.fixedWidth = 0.1f * btnHealthWidth;
    skin.horizontalSliderThumb.fixedHeight = btnHealthHeight;

    // Drawn first, so that the title and the buttons lie on top of the dimmer.
    GUI::DrawTexture({0, 0, SW, SH}, hideTexture);
    GUI::DrawTexture(dialogTitleRect(), gamePause);
    // Stops time before the buttons are handled, so the time scale of 1 set by Resume, Restart or
    // Menu is the one left standing at the end of the pass.
    engine().time().setTimeScale(0);

    if (GUI::Button(resumeButtonRect(), "", guiSkin->customStyle(4))) ResumeGame();
    if (GUI::Button(restartButtonRect(), "", guiSkin->customStyle(5))) {
        engine().time().setTimeScale(1);
        // Cleared so that a further pass before the new scene arrives does not draw the dialog and
        // stop the clock again.
        isPause = false;
        startSequence(Load());
        platform::Log::info("Restart");
        isHideCrossOver = false;
        engine().loadScene(engine().activeSceneIndex());
        // onStart reads the coin count back from the preferences, so it is stored here for the
        // reloaded level to pick up.
        engine().prefs().setInt(keys::Coins, coinss);
        engine().prefs().save();
        click();
    }
    // Beside the dialog's own buttons: the game's settings page, over it.
    if (GUI::Button(settingsButtonRect(), "", guiSkin->customStyle(7)) && settingsPage_) {
        settingsPage_->Show();
        click();
    }
    if (GUI::Button(menuButtonRect(), "", guiSkin->customStyle(6))) {
        engine().time().setTimeScale(1);
        startSequence(Load());
        isHideCrossOver = false;
        engine().loadScene(kMenuScene);
        click();
    }
}

void GamePlay::updateBarWidth() {
    // A dead player keeps the last width; DrawHealthBar draws nothing then.
    if (playerHealth <= 0) return;
    float fraction;
    // currentHealth changes its scale here: at full health it is read as a percentage, starting at
    // 100, and below that it holds the health points. With a 332 pixel frame, full health gives
    // about 270 pixels and 500 points give about 135.
    if (playerHealth == kFullHealth) {
        fraction = currentHealth / 100.f;
    } else {
        currentHealth = playerHealth;
        fraction = playerHealth / kFullHealth;
    }
    newBarWidth = fraction * btnHealthWidth / kBarToFrame;
}

// Runs on every GUI pass while the player is dead, so the one-time effects in it each need their
// own guard.
void GamePlay::drawGameOver() {
    auto& prefs = engine().prefs();
    prefs.setInt(keys::Coins, coinss);
    prefs.save();
    platform::Log::info("Death Add");
    // Lowered after the first pass, or the sound would start again with every redraw.
    if (checkAdd) {
        platform::PlayAudioClip(*this, gameOverSound, transform().position(), 1.f);
        checkAdd = false;
    }
    isHideCrossOver = false;
    isRedarShowing = true;
    // One pending advert call is enough: the overlay stops time, so calls
    // scheduled on every pass would pile up for as long as it shows.
    if (isDeathAds && !isInvoking("ShowAdds")) invoke("ShowAdds", 1.f);
    // Guards itself: after the write the stored value equals score, so later passes skip it. A
    // stored 120 and a score of 150 store 150 once; a tie writes nothing.
    if (prefs.getInt(keys::bestScore, 0) < score) {
        bestScore = score;
        prefs.setInt(keys::bestScore, score);
        prefs.save();
    }
    GUI::DrawTexture({0, 0, SW, SH}, hideTexture);
    GUI::DrawTexture(dialogTitleRect(), gameOver);
    // As in the pause dialog, time stops before the buttons so that their time scale of 1 is not
    // overwritten.
    engine().time().setTimeScale(0);

    if (GUI::Button(deathRestartRect(), "", guiSkin->customStyle(5))) {
        engine().time().setTimeScale(1);
        engine().loadScene(engine().activeSceneIndex());
        isPause = false;
        enableControls(true);
        isHideCrossOver = false;
        click();
    }
    if (GUI::Button(deathMenuRect(), "", guiSkin->customStyle(6))) {
        engine().time().setTimeScale(1);
        engine().loadScene(kMenuScene);
        click();
    }
}

void GamePlay::DrawHealthBar() {
    if (isPause || playerHealth <= 0) return;
    if (playerHealth > kNeedCoverHealth) {
        GUI::DrawTexture(healthFillRect(), clockFG);
    } else if (playerHealth > kLowHealth) {
        GUI::DrawTexture(healthFillRect(), clockFG2);
        if (needCoverFlag) {
            platform::PlayAudioClip(*this, needCoverSound, transform().position(), 1.f);
            needCoverFlag = false;
        }
    } else {
        double t = time().time();
        if (t - std::floor(t) < 0.5) GUI::DrawTexture(healthFillRect(), clockFG3);
        if (breathDeathFlag) {
            breathDeathFlag = false;
            startSequence(setBool());
        }
    }
    // Its crosshair stays round off 16:9, as the coin does; the count stays
    // inside the plate, which only narrows on a wider screen.
    GUI::DrawTexture(killIconRect(), killImg, GUI::ScaleMode::ScaleToFit);
    GUI::Label(killTextRect(), std::to_string(HitCounter::deathHitCounter) + "/" + std::to_string(total),
               guiSkin->customStyle(9));
    GUI::DrawTexture(healthFrameRect(), clockBG);
}

platform::Sequence GamePlay::setBool() {
    co_await wait(kBreathCueSeconds);
    breathDeathFlag = true;
}

platform::Sequence GamePlay::Load() {
    // Without a services system the busy indicator is skipped. Callers start this sequence and go
    // straight on to loadScene without waiting for it.
    if (auto* services = engine().findSystem<platform::Services>()) {
        services->app().setBusyIndicatorStyle(platform::BusyIndicatorStyle::Large);
        services->app().startBusyIndicator();
    }
    co_await wait(0.f);
}

void GamePlay::click() {
    // An object without an audio source simply stays silent.
    if (auto* source = getComponent<platform::AudioSource>()) source->PlayOneShot(buttonClick, 2.f);
}

void GamePlay::enableControls(bool on) {
    // All three references are used unchecked, so the scene has to assign them. gunHandle is the
    // authored reference, separate from the gunHanddle that onStart looks up on this object.
    fpsController->setEnabled(on);
    fpsInputController->setEnabled(on);
    gunHandle->setEnabled(on);
}

}  // namespace game
