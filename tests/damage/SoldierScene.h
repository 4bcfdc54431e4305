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
    SceneObject& ragdollTemplate(const std::string& name) {
        SceneObject& root = engine.createTemplate(name);
        SceneObject& hips = engine.createTemplate("Hips", &root);
        hips.transform().setLocalPosition({0, 0.9f, 0});
        SceneObject& spine = engine.createTemplate("Spine1", &hips);
        spine.transform().setLocalPosition({0, 0.3f, 0});
        SceneObject& head = engine.createTemplate("Head", &spine);
        head.transform().setLocalPosition({0, 0.5f, 0});
        SceneObject& rifle = engine.createTemplate("Rifle", &root);
        rifle.transform().setLocalPosition({0.3f, 1.1f, 0.2f});
        return root;
    }

    // A soldier standing at `position`, facing -z (towards a shooter at the origin).
    Soldier soldier(const std::string& name, Vec3 position, const SoldierOptions& o = {}) {
        Soldier s;
        s.root = &object(name, position);
        s.root->transform().setRotation(Quat::euler(0, 180, 0));
        auto* body = s.root->addComponent<RigidBody>();
        body->isKinematic = true;
        body->useGravity = false;
        if (o.withDamage) {
            s.damage = s.root->addComponent<DamageManager>();
            for (int i = 0; i < o.ragdolls; ++i) {
                SceneObject& t = ragdollTemplate("DeadBody" + std::to_string(i));
                s.damage->deadbody.emplace_back(&t);
            }
        }
        s.hips = &object("Hips", {0, 0.9f, 0}, s.root);
        s.torso = &object(o.torsoName, {0, 0.3f, 0}, s.hips);
        if (o.specialForce) s.torso->setTag("SpecialForce");
        s.torso->addComponent<BoxCollider>()->size = {0.5f, 0.6f, 0.3f};
        s.torsoHit = s.torso->addComponent<Hit_Body2>();
        s.head = &object(o.headName, {0, 0.5f, 0}, s.torso);
        s.head->addComponent<SphereCollider>()->radius = 0.15f;
        if (o.hitHeadReceiver) {
            s.headOnly = s.head->addComponent<Hit_Head>();
        } else {
            s.headHit = s.head->addComponent<Hit_Body2>();
            s.headHit->Suffix = 2;
        }
        return s;
    }

    // A bullet that starts flying at the next frame from `from` towards `target`.
    KitBullet& fire(Vec3 from, Vec3 target, int damage = 20, int hitForce = 100) {
        SceneObject& b = object("Bullet", from);
        b.transform().setRotation(Quat::lookRotation(target - from));
        auto* bullet = b.addComponent<KitBullet>();
        bullet->speed = 6000.f;
        bullet->maxDistance = 5000.f;
        bullet->damage = damage;
        bullet->hitForce = hitForce;
        return *bullet;
    }
    // Fires at `bone` from straight in front of it (from -z) at `distance`
    // metres and lets the bullet fly until it is spent.
    void shoot(SceneObject& bone, float distance, int damage = 20) {
        Vec3 at = bone.transform().position();
        Ref<KitBullet> bullet = &fire(at - Vec3{0, 0, distance}, at, damage);
        for (int i = 0; i < 120 && bullet; ++i) engine.step(kFrame);
        ASSERT_FALSE(bullet) << "the bullet never struck";
    }

    // The level's score display, with its three texts.
    ScoreManager& scoreDisplay() {
        SceneObject& o = object("ScoreManager");
        auto* s = o.addComponent<ScoreManager>();
        s->ScoreText = object("ScoreText", {}, &o).addComponent<UIText>();
        s->CoinsText = object("CoinsText", {}, &o).addComponent<UIText>();
        s->BestText = object("BestText", {}, &o).addComponent<UIText>();
        return *s;
    }

    // Live copies of a template: objects named "<name>(Clone)".
    std::vector<SceneObject*> clones(const std::string& templateName) const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name() == templateName + "(Clone)" && !o->isPendingDestroy()) out.push_back(o);
        return out;
    }
    // Live ragdolls: copies of the "DeadBody<i>" templates.
    int ragdollCount() const {
        int n = 0;
        for (SceneObject* o : engine.sceneObjects()) {
            const std::string& name = o->name();
            bool copy = name.rfind("DeadBody", 0) == 0 && name.size() > 7 && name.ends_with("(Clone)");
            n += copy && !o->isPendingDestroy();
        }
        return n;
    }
    int lineCount(const std::string& line) const { return log.count(line); }
    // Index of the first log line equal to `line` at or after `from`, or -1.
    int lineIndex(const std::string& line, int from = 0) const {
        const auto& ls = log.lines();
        for (size_t i = size_t(from); i < ls.size(); ++i)
            if (ls[i] == line) return int(i);
        return -1;
    }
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
