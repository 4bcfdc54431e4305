// LevelGameOverScreen: what the three game-over screens share. Each frame it
// tests its level's loss condition; the first time it holds, it shows the
// game-over panel and takes the controls away (the weapons go idle). The
// level goes on running behind the panel. Its buttons restart the level, go
// to the menu or on to the weapon screen (scene index 3).
#pragma once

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

class LevelGameOverScreen : public platform::Component {
public:
    // Scene index that Next opens: the weapon screen, where a better rifle waits.
    static constexpr int kNextSceneIndex = 3;

    platform::Ref<platform::SceneObject> levelOverPannel;
    platform::Ref<platform::SceneObject> mainGamePannel;
    platform::Ref<platform::FirstPersonController> fpsController;
    platform::Ref<platform::FirstPersonInput> fpsInputController;  // kept for the scene's wiring; not used
    platform::Ref<FPSInputControllerMobile> fpsInputMobileController;
    platform::Ref<BumbThrough> boombThrough;
    bool isOver = true;  // the panel has not shown yet in this scene

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    void RestartGame();
    void MenuGame();
    void NextGame();

protected:
    enum class Loss { None, WithAdvert, WithoutAdvert };
    // This frame's verdict on the level.
    virtual Loss lossCondition() const = 0;
    virtual bool bannerAtStart() const { return true; }
    virtual bool advertOnRestart() const { return true; }

private:
    void showPanel();
    void leavePanel();
};

}  // namespace game
