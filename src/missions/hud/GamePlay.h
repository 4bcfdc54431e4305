// GamePlay: the immediate-mode HUD of the HUD-run levels (mission 5). Each
// GUI pass it draws the coin count, the level plates, the pause button, the
// fire and zoom overlays, the health bar and the kill counter; it runs its
// own pause dialog (Resume, Restart, Menu) and, once the player's health has
// run out, the game-over overlay (Restart, Menu), saving the level's coins
// and the best score.
//
// Its statics are the shared state of these levels: the player's health
// (lowered by tanks and helicopters), the pause flag (read by soldiers and
// patrols) and the level score (raised by creature kills).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/gui/GuiStyle.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/kit/TouchZone.h"
#include "platform/render/Texture.h"

namespace platform {
class Operations;
}

namespace game {

class GunHanddle;
class SettingsPage;

class GamePlay : public platform::Component {
public:
    using TexturePtr = std::shared_ptr<platform::Texture>;

    // ---- shared state of the HUD levels
    static inline int score = 0;                  // creature kills x 10 in this level
    static inline bool isPause = false;           // the pause dialog is up
    static inline bool isHideCrossOver = false;   // set by the pause button; nobody else reads it
    static inline float playerHealth = 1000.f;    // the player's health in these levels
    static inline bool isSnipper = false;         // kept for scenes that name it
    static inline bool isReadarShow = false;      // true while the pause dialog shows
    static inline bool isGameOver = true;         // kept for scenes that name it
    static inline bool isTextureFireZoom = false; // hides the fire and zoom overlays
    static inline bool isRedarShowing = false;    // true while paused or dead

    static void describeStatics(platform::Fields& f) {
        f.field("score", score)
            .field("isPause", isPause)
            .field("isHideCrossOver", isHideCrossOver)
            .field("playerHealth", playerHealth)
            .field("isSnipper", isSnipper)
            .field("isReadarShow", isReadarShow)
            .field("isGameOver", isGameOver)
            .field("isTextureFireZoom", isTextureFireZoom)
            .field("isRedarShowing", isRedarShowing);
    }

    static constexpr float kFullHealth = 1000.f;
    static constexpr int kMenuScene = 1;

    static void resetStatics() {
        score = 0;
        isPause = false;
        isHideCrossOver = false;
        playerHealth = kFullHealth;
        isSnipper = false;
        isReadarShow = false;
        isGameOver = true;
        isTextureFireZoom = false;
        isRedarShowing = false;
    }

    // ---- authored (in declaration order)
    bool isAddCashe = false;
    TexturePtr coinsImg;
    int coinss = 0;        // the level's running coin count
    int coinss2 = 0;
    TexturePtr gameLevel;  // plate behind the level title
    int bestScore = 0;     // the score last stored as the best score
    platform::Ref<platform::SceneObject> heliActive;
    std::shared_ptr<platform::GUISkin> guiSkin;  // needs custom styles 0..9
    TexturePtr texPause;
    TexturePtr clockBG;    // health bar frame
    TexturePtr texScore;
    TexturePtr texBest;
    TexturePtr clockFG;    // fill above 500
    TexturePtr clockFG2;   // fill above 200, up to 500
    TexturePtr clockFG3;   // blinking fill above 0, up to 200
    TexturePtr gameOver;
    TexturePtr gamePause;
    TexturePtr shootTex;
    TexturePtr zoomTex;
    TexturePtr texLevel1;  // the level title
    int total = 0;         // the kill target, the counter's denominator
    TexturePtr levelCleared;
    int timeReload = 0;
    bool isDeathAds = true;
    TexturePtr texSnipper;
    TexturePtr snipper;
    float clockFGMaxWidth = 0;
    float clockFG2MaxWidth = 0;
    float clockFG3MaxWidth = 0;
    float currentHealth = 100;
    float btnHealthX = 0;
    float btnHealthY = 0;
    float btnHealthWidth = 0;
    float btnHealthHeight = 0;
    float newBarWidth = 0;  // width of the health fill, pixels
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<platform::FirstPersonInput> fpsInputController;
    platform::Ref<GunHanddle> gunHandle;
    platform::Ref<platform::Component> marine;
    platform::Ref<platform::Component> activation;
    platform::Ref<platform::Component> patrol;
    platform::Ref<GunHanddle> gunHanddle;  // the gun manager on this object, found at start
    TexturePtr hideTexture;                // dimmer behind the dialog and the overlay
    bool checkAdd = true;                  // the game-over sound is still to play
    bool breathDeathFlag = true;           // the low-health cue is armed
    std::shared_ptr<platform::AudioClip> needCoverSound;
    bool needCoverFlag = true;
    std::shared_ptr<platform::AudioClip> gameOverSound;
    std::shared_ptr<platform::AudioClip> buttonClick;
    TexturePtr killImg;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onWake() override;
    void onStart() override;
    void onGui() override;

    // The pause button's action (also Escape on the desktop).
    void PauseGame();
    // The pause dialog's Resume (also a second Escape).
    void ResumeGame();
    void DrawGamePlayGUI();
    void DrawPauseDialog();
    void DrawHealthBar();
    void ShowAdds() {}
    void loadResources() {}

    // Screen size captured when the HUD was made.
    float capturedWidth() const { return SW; }
    float capturedHeight() const { return SH; }

    // ---- the rectangles of the HUD (GUI pixels), for the current screen
    platform::Rect coinIconRect() const;
    platform::Rect coinTextRect() const;
    platform::Rect levelPlateRect() const;
    platform::Rect levelTitleRect() const;
    platform::Rect pauseButtonRect() const;
    platform::Rect fireOverlayRect() const;
    platform::Rect zoomButtonRect() const;
    platform::Rect dialogTitleRect() const;
    platform::Rect resumeButtonRect() const;
    platform::Rect restartButtonRect() const;
    platform::Rect menuButtonRect() const;
    platform::Rect settingsButtonRect() const;
    platform::Rect deathRestartRect() const;
    platform::Rect deathMenuRect() const;
    platform::Rect healthFillRect() const;
    platform::Rect killIconRect() const;
    platform::Rect killTextRect() const;
    platform::Rect healthFrameRect() const;

private:
    // Between the health bar's right end and the screen's edge when the
    // corner moves to the right (a fraction of the screen height).
    static constexpr float kCornerMargin = 0.014f;
    bool leftHanded() const;
    float cornerShift() const;
    static platform::Rect killPlateOnTheLeft();
    platform::Rect hitCountShifted(platform::Rect r) const;
    enum class KeptEdge { Top, Bottom };
    static platform::Rect laidOut(platform::Rect r, const platform::TouchLayout& layout, KeptEdge kept);
    void drawGameOver();
    void updateBarWidth();
    void click();
    void enableControls(bool on);
    platform::Sequence setBool();
    platform::Sequence Load();

    float SW = 0;
    float SH = 0;
    // The pause dialog's settings page, on this object; enabled while shown.
    platform::Ref<SettingsPage> settingsPage_;
};

}  // namespace game
