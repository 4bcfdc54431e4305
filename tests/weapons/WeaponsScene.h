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

inline std::shared_ptr<AnimationClip> clip(std::string name, float length, WrapMode wrap = WrapMode::Once) {
    return std::make_shared<AnimationClip>(std::move(name), length, wrap);
}

inline std::shared_ptr<AudioClip> sound(std::string name) {
    auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(2205, 0));
    c->name = std::move(name);
    return c;
}

inline std::shared_ptr<Texture> texture(std::string name, int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    t->name = std::move(name);
    return t;
}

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

    WeaponsScene() {
        game::registerFoundation(ComponentRegistry::instance());
        game::registerWeapons(ComponentRegistry::instance());
        Engine::resetStatics();
        physics.setGravity({0, 0, 0});
    }

    void frames(int n) { engine.runFrames(n, kFrame); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    double now() { return engine.time().time(); }

    Rig rig(Vec3 at = {}, float fov = 60.f) {
        Rig r;
        engine.buildScene([&] {
            r.root = &engine.createObject("Player");
            r.root->setTag("Player");
            r.root->transform().setPosition(at);
            SceneObject& eye = engine.createObject("Main Camera", r.root);
            eye.transform().setLocalPosition({0, 1.6f, 0});
            r.view = eye.addComponent<Camera>();
            r.view->fieldOfView = fov;
            SceneObject& gunEye = engine.createObject("Gun Camera", &eye);
            r.gunView = gunEye.addComponent<Camera>();
            r.motor = r.root->addComponent<FirstPersonController>();
            r.motor->viewCamera = r.view;
            r.motor->gunCamera = r.gunView;
        });
        return r;
    }

    // A rifle below the rig's view camera, with its clip player, its own
    // audio source, three zoom steps and the test templates. `setup` runs
    // before the rifle wakes.
    game::Gun& rifle(Rig& r, const std::string& name = "Rifle", const std::function<void(game::Gun&)>& setup = {},
                     RifleClips lengths = {}) {
        game::Gun* gun = nullptr;
        engine.buildScene([&] {
            SceneObject& o = engine.createObject(name, &r.view->object());
            o.transform().setLocalPosition({0.3f, -0.25f, 0.6f});
            auto* anim = o.addComponent<Animation>();
            anim->playAutomatically = false;
            anim->clips = {clip("Idle", 1.f, WrapMode::Loop), clip("Shoot", lengths.shoot)};
            if (lengths.withBolt) anim->clips.push_back(clip("Bolt", lengths.bolt));
            if (lengths.withReload) anim->clips.push_back(clip("Reload", lengths.reload));
            auto* source = o.addComponent<AudioSource>();
            source->playOnAwake = false;
            gun = o.addComponent<game::Gun>();
            gun->Bullets = bulletTemplate;
            gun->NormalCamera = r.view;
            gun->ZoomFOVLists = {40.f, 20.f, 10.f};
            gun->SoundGunFire = sound("fire");
            gun->SoundBoltStart = sound("boltStart");
            gun->SoundBoltEnd = sound("boltEnd");
            gun->SoundReloadStart = sound("reloadStart");
            gun->SoundReloadEnd = sound("reloadEnd");
            if (setup) setup(*gun);
        });
        return *gun;
    }

    int played(const std::string& clipName) const { return static_cast<int>(sounds.playedClip(clipName).size()); }

    std::vector<SceneObject*> named(const std::string& name) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name() == name && !o->isPendingDestroy()) out.push_back(o);
        return out;
    }

    // Draw commands of the last GUI pass that show `tex`.
    std::vector<const GuiDrawCommand*> drawn(const std::shared_ptr<Texture>& tex) const {
        std::vector<const GuiDrawCommand*> out;
        for (const auto& c : gui.drawList())
            if (c.texture == tex) out.push_back(&c);
        return out;
    }

private:
    SceneObject& makeShellTemplate() {
        SceneObject& t = engine.createTemplate("Shell");
        t.addComponent<RigidBody>();
        t.addComponent<BoxCollider>()->size = {0.01f, 0.01f, 0.03f};
        return t;
    }
};

inline void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectNear(const Rect& a, const Rect& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

}  // namespace weapons_test
