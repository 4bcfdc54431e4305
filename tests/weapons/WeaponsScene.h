// The shared headless engine, and builders for the player rig, rifles,
// templates and clips of the weapon tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Register.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "weapons/Gun.h"
#include "weapons/Register.h"
#include "support/TestEngine.h"

namespace weapons_test {

using namespace platform;

// A frame of exactly 1/64 s keeps game times exact in binary.
constexpr float kFrame = 1.f / 64.f;

std::shared_ptr<AnimationClip> clip(std::string name, float length, WrapMode wrap = WrapMode::Once);
std::shared_ptr<AudioClip> sound(std::string name);
std::shared_ptr<Texture> texture(std::string name, int w, int h);

// The player rig: root "Player" with the first-person controller, the view
// camera and the camera that draws the held gun.
struct Rig {
    SceneObject* root = nullptr;
    FirstPersonController* motor = nullptr;
    Camera* view = nullptr;
    Camera* gunView = nullptr;
};

// Lengths of the rifle's clips in the tests, seconds.
struct RifleClips {
    float shoot = 0.1f;
    float bolt = 0.5f;
    float reload = 1.f;
    bool withReload = true;
    bool withBolt = true;
};

class WeaponsScene : public ::testing::Test {
public:
    testsupport::TestEngine engine{{.seed = 7, .screen = {1280, 720}}};
    Input& input = engine.input();
    PhysicsWorld& physics = engine.physics();
    AnimationSystem& animation = engine.animation();
    AudioSystem& audio = engine.audio();
    RecordingAudioBackend& sounds = engine.sounds();
    Gui& gui = engine.gui();
    LogCapture log;

    // Bullets are plain templates here: where and how a copy is launched is
    // the rifle's business, its flight the kit's.
    SceneObject& bulletTemplate = engine.createTemplate("Bullet");
    SceneObject& shellTemplate = makeShellTemplate();
    SceneObject& flashTemplate = engine.createTemplate("MuzzleFlash");

    WeaponsScene();

    void frames(int n) { engine.runFrames(n, kFrame); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    double now() { return engine.time().time(); }

    Rig rig(Vec3 at = {}, float fov = 60.f);

    // A rifle below the rig's view camera, with its clip player, its own
    // audio source, three zoom steps and the test templates. `setup` runs
    // before the rifle wakes.
    game::Gun& rifle(Rig& r, const std::string& name = "Rifle", const std::function<void(game::Gun&)>& setup = {},
                     RifleClips lengths = {});

    int played(const std::string& clipName) const { return static_cast<int>(sounds.playedClip(clipName).size()); }

    std::vector<SceneObject*> named(const std::string& name) const;

    // Draw commands of the last GUI pass that show `tex`.
    std::vector<const GuiDrawCommand*> drawn(const std::shared_ptr<Texture>& tex) const;
    // What this pass laid under the canvases: `tex`, or (null) plain colours.
    std::vector<GuiUnderlay> laidUnder(const std::shared_ptr<Texture>& tex) const;

private:
    SceneObject& makeShellTemplate();
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f);
void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f);

}  // namespace weapons_test
