// GroupClearPanel: the level-end of the HUD levels. It watches one group of
// enemies under a common parent; once no enemy of the group stands (dead
// soldiers are deactivated, so their capsule colliders stop counting) it
// pays the level's coins into the store, marks the level cleared, plays the
// victory sound once and draws the level-cleared panel: Next (a fixed scene
// index per panel), Restart and Menu.
//
// Once the panel shows, the player's health stays where it was when the
// group went down, so a won level never turns into a game-over under it.
//
// PlayerFire1..PlayerFire4 are the four panels; they differ in the scene
// Next loads, in their own static flags and (PlayerFire1) in a switch that
// can keep the panel from being drawn.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/gui/GuiStyle.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/render/Texture.h"

namespace game {

class GamePlay;
class GunHanddle;

class GroupClearPanel : public platform::Component {
public:
    using TexturePtr = std::shared_ptr<platform::Texture>;
    static constexpr int kMenuScene = 1;

    // ---- authored
    bool isAddCashe = false;
    platform::Ref<GamePlay> coins;  // the HUD whose coin count is paid out
    int countEnemy = 0;
    platform::Ref<platform::SceneObject> zombieCollection;  // parent of the enemy group
    TexturePtr levelClear;
    TexturePtr restart;
    TexturePtr menu;
    TexturePtr next;
    TexturePtr LevelBreak;
    int zombieCollectionActive = 0;  // passes the panel has been shown
    std::shared_ptr<platform::GUISkin> gameCleardSkin;  // custom styles 0..2: Menu, Restart, Next
    platform::Ref<platform::FirstPersonInput> fpsInputController;
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<GunHanddle> gunHandle;
    std::shared_ptr<platform::AudioClip> victorySound;
    bool checkAudio = true;  // the victory sound is still to play
    TexturePtr hideTexture;
    std::shared_ptr<platform::AudioClip> buttonClick;

    void onWake() override;
    void onStart() override;
    void onGui() override;

    // The scene index Next loads.
    virtual int nextSceneIndex() const = 0;
    // Whether the panel is drawn once the group is down.
    virtual bool drawsPanel() const { return true; }

    // Enemies of the group still standing.
    int standingEnemies() const;

    platform::Rect titleRect() const;
    platform::Rect nextButtonRect() const;
    platform::Rect restartButtonRect() const;
    platform::Rect menuButtonRect() const;

protected:
    // Fields shared by all four, in the order the first three declare them;
    // `coinsLast` moves the HUD reference to the end.
    void describeFields(platform::Fields& f, bool coinsLast);
    virtual void setGoToNext(bool on) = 0;
    virtual void setIsLevel2(bool on) = 0;

private:
    void holdHealth();
    void drawPanel();
    void click();
    float SW = 0;
    float SH = 0;
    // The player's health when the group went down: a cleared level cannot
    // be lost afterwards to the helicopters and tanks that are still out.
    float healthAtClear_ = 0;
    bool cleared_ = false;
};

}  // namespace game
