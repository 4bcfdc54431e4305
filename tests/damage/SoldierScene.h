// The shared headless engine, and
// helpers that build a small soldier: a root body carrying its damage
// component, bones named as the soldier models name them, body-part
// receivers, ragdoll templates with the same bones, and rifle bullets to
// shoot it with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "damage/DamageManager.h"
#include "damage/Hit_Body2.h"
#include "damage/Hit_Head.h"
#include "damage/Register.h"
#include "damage/ScoreManager.h"
#include "enemies/Register.h"
#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "foundation/Register.h"
#include "missions/hud/GamePlay.h"
#include "missions/rail/TrainHealth.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/kit/KitBullet.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "support/TestEngine.h"

namespace soldier_test {

using namespace platform;
using namespace game;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr float kFrame = 1.f / 60.f;

inline std::shared_ptr<AudioClip> soundClip(const std::string& name, float seconds = 0.5f) {
    auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(size_t(22050 * seconds), 1000));
    c->name = name;
    return c;
}

inline std::shared_ptr<AnimationClip> animClip(const std::string& name, float length,
                                               WrapMode mode = WrapMode::Default) {
    auto c = std::make_shared<AnimationClip>(name, length, mode);
    return c;
}

// The parts of one soldier the tests look at.
struct Soldier {
    SceneObject* root = nullptr;
    DamageManager* damage = nullptr;
    SceneObject* hips = nullptr;
    SceneObject* torso = nullptr;  // the torso bone, with its receiver
    SceneObject* head = nullptr;   // the head bone, with its receiver
    Hit_Body2* torsoHit = nullptr;
    Hit_Body2* headHit = nullptr;    // when the head carries a Hit_Body2
    Hit_Head* headOnly = nullptr;    // when it carries a Hit_Head instead
};

struct SoldierOptions {
    std::string torsoName = "Spine1";
    std::string headName = "Head";
    int ragdolls = 3;
    bool specialForce = false;  // the torso bone is tagged "SpecialForce"
    bool withDamage = true;     // a DamageManager on the root
    bool hitHeadReceiver = false;  // the head carries a Hit_Head, not a Hit_Body2
};

struct SoldierScene : ::testing::Test {
    LogCapture log;
    testsupport::TestEngine engine{{.seed = 11, .screen = {kScreenW, kScreenH}}};
    Input& input = engine.input();
    PhysicsWorld& world = engine.physics();
    AnimationSystem& animation = engine.animation();
    AudioSystem& audio = engine.audio();
    Gui& gui = engine.gui();

    void SetUp() override {
        auto& registry = ComponentRegistry::instance();
        registerFoundation(registry);
        registerDamage(registry);
        registerEnemies(registry);
        Engine::resetStatics();
        GamePlay::resetStatics();
        TrainHealth::resetStatics();
        enterScene("Range");
    }

    // Makes `name` the running scene (an empty one); objects made afterwards join it.
    void enterScene(const std::string& name) {
        if (engine.scenes().indexOf(name) < 0)
            engine.scenes().add(name, [](std::string&) { return SceneBuild([](Engine&) {}); });
        ASSERT_TRUE(engine.startScene(name));
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Runs whole frames until `seconds` of game time have passed since now.
    void runFor(double seconds, float dt = kFrame) {
        double end = engine.time().time() + seconds;
        while (engine.time().time() < end - 1e-9) engine.step(dt);
    }

    RecordingAudioBackend& sounds() { return *audio.recording(); }
    PrefStore& prefs() { return engine.prefs(); }

    SceneObject& object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        if (parent) o.transform().setLocalPosition(position);
        else o.transform().setPosition(position);
        return o;
    }

    // A ragdoll template with the soldier's bones (and a "Rifle" the soldier has not).
    SceneObject& ragdollTemplate(const std::string& name);

    // A soldier standing at `position`, facing -z (towards a shooter at the origin).
    Soldier soldier(const std::string& name, Vec3 position, const SoldierOptions& o = {});

    // A bullet that starts flying at the next frame from `from` towards `target`.
    KitBullet& fire(Vec3 from, Vec3 target, int damage = 20, int hitForce = 100);
    // Fires at `bone` from straight in front of it (from -z) at `distance`
    // metres and lets the bullet fly until it is spent.
    void shoot(SceneObject& bone, float distance, int damage = 20);

    // The level's score display, with its three texts.
    ScoreManager& scoreDisplay();

    // Live copies of a template: objects named "<name>(Clone)".
    std::vector<SceneObject*> clones(const std::string& templateName) const;
    // Live ragdolls: copies of the "DeadBody<i>" templates.
    int ragdollCount() const;
    int lineCount(const std::string& line) const { return log.count(line); }
    // Index of the first log line equal to `line` at or after `from`, or -1.
    int lineIndex(const std::string& line, int from = 0) const;
};

inline void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline void expectSameRotation(Quat a, Quat b, const std::string& what = "") {
    EXPECT_NEAR(std::fabs(Quat::dot(a, b)), 1.f, 1e-4f) << what;
}

}  // namespace soldier_test
