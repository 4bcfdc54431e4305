// A headless engine over a wide terrain, with a player, and helpers that
// build patrollers, free runners and walls the way the level scenes do.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "damage/SoldierScene.h"
#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/Enemy.h"
#include "enemies/infantry/EnemyRunPoint.h"
#include "enemies/infantry/PatrolBehavior.h"
#include "enemies/infantry/PatrolMission1.h"
#include "foundation/PauseStaticVar.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterController.h"

namespace enemy_test {

using namespace soldier_test;

// One fixed physics step per frame.
constexpr float kStep = 0.02f;

// Adds a terrain and a set of builders to the soldier fixture; each builder returns a Walker, a
// bundle of pointers to what it put into the engine. Patrollers and runners are assembled inside
// engine.buildScene, so their components wake with clips, sound and route already set. A pointer
// stays null when the builder did not add that component: a PatrolMission1 patroller has patrol1
// but no patrol, and a test that adds a marine keeps its own pointer to it. SetUp lays no ground,
// so a test calls ground() first, then builds, then advances time with steps().
struct Walker {
    SceneObject* root = nullptr;
    PatrolBehavior* patrol = nullptr;
    PatrolMission1* patrol1 = nullptr;
    MarineTroopHitDownToRun* marine = nullptr;
    CharacterController* controller = nullptr;
    Animation* anim = nullptr;
    Vec3 position() const { return root->transform().position(); }
};

// The clips and the roar are shared by all patrollers of a test. `terrain` and `player` stay null
// until ground() or the test itself fills them.
struct EnemyScene : SoldierScene {
    Terrain* terrain = nullptr;
    SceneObject* player = nullptr;
    std::shared_ptr<AnimationClip> walk = animClip("walk", 1.f, WrapMode::Loop);
    std::shared_ptr<AnimationClip> idle = animClip("idle1", 1.f, WrapMode::Loop);
    std::shared_ptr<AudioClip> roar = soundClip("roar");

    // Flat ground at height 0 from (-half, -half) to (half, half) unless
    // `slope` tilts it along +x (rise per metre).
    void ground(float half = 250.f, float slope = 0.f) {
        // A terrain extends from its object's position towards +x and +z, so the shift by -half
        // puts the middle at the origin.
        SceneObject& g = object("Ground", {-half, 0, -half});
        g.setTag("terrain");
        terrain = g.addComponent<Terrain>();
        // Heights are fractions of this vertical size. With slope 0.2 and half 250 it is 0.2 * 500
        // = 100 m; flat ground gets 1, so the size is never zero.
        float top = std::max(1.f, slope * 2 * half);
        terrain->size = {2 * half, top, 2 * half};
        if (slope > 0) {
            int n = 65;
            std::vector<float> h(size_t(n * n));
            // The rows run along z and the value depends on x alone: column 32 of 65 gives 32/64 =
            // 0.5, which is 50 m at x = 0 when the size is 100.
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x) h[size_t(z * n + x)] = float(x) / float(n - 1);
            terrain->resolution = n;
            terrain->heights = h;
        }
    }

    void SetUp() override {
        SoldierScene::SetUp();
        // The pause flag is static and would carry over from a test that ended paused, freezing
        // the patrols of the next one.
        PauseStaticVar::resetStatics();
    }

    SceneObject& point(const std::string& name, Vec3 at) { return object(name, at); }

    // A patroller (PatrolBehavior, or PatrolMission1 when `mission1`) with a
    // kinematic body and, when `controller`, a character controller.
    Walker patroller(const std::string& name, Vec3 at, const std::vector<SceneObject*>& route,
                     bool controller = true, bool mission1 = false) {
        Walker w;
        engine.buildScene([&] {
            w.root = &object(name, at);
            auto* body = w.root->addComponent<RigidBody>();
            // Kinematic, so gravity and contacts don't push the body; it goes only where the
            // patrol takes it.
            body->isKinematic = true;
            if (controller) {
                w.controller = w.root->addComponent<CharacterController>();
                // The capsule reaches 0.9 either way from a centre at 1, so from 0.1 to 1.9 above
                // the root.
                w.controller->center = {0, 1, 0};
                w.controller->radius = 0.4f;
                w.controller->height = 1.8f;
            }
            w.anim = w.root->addComponent<Animation>();
            w.anim->clips = {walk, idle};
            w.root->addComponent<AudioSource>()->playOnAwake = false;
            PatrolWalk* p = nullptr;
            // Both patrol kinds are filled through their common base, while the chained assignment
            // keeps the exact type in the Walker.
            if (mission1) p = w.patrol1 = w.root->addComponent<PatrolMission1>();
            else p = w.patrol = w.root->addComponent<PatrolBehavior>();
            for (SceneObject* r : route) p->patrolPoints.emplace_back(&r->transform());
            p->patrolWalkAnimationList = {walk};
            p->patrolIdleAnimationList = {idle};
            p->roar4LegsSound = roar;
        });
        return w;
    }

    // Unlike a patroller it has no rigid body and no route, and its clips are named "Run" and
    // "Idle".
    Walker runner(const std::string& name, Vec3 at) {
        Walker w;
        engine.buildScene([&] {
            w.root = &object(name, at);
            w.controller = w.root->addComponent<CharacterController>();
            w.controller->center = {0, 1, 0};
            w.controller->radius = 0.4f;
            w.controller->height = 1.8f;
            w.anim = w.root->addComponent<Animation>();
            w.anim->clips = {animClip("Run", 0.8f, WrapMode::Loop), animClip("Idle", 1.f, WrapMode::Loop)};
            w.root->addComponent<Enemy>();
        });
        return w;
    }

    // A solid wall: a static box of `size` centred at `at`.
    SceneObject& wall(const std::string& name, Vec3 at, Vec3 size) {
        SceneObject& w = object(name, at);
        w.addComponent<BoxCollider>()->size = size;
        return w;
    }

    void steps(int n) { frames(n, kStep); }
    int objectsNamed(const std::string& name) const {
        int n = 0;
        // Objects already marked for destruction can still be listed, so they are left out of the
        // count.
        for (SceneObject* o : engine.sceneObjects()) n += o->name() == name && !o->isPendingDestroy();
        return n;
    }
};

}  // namespace enemy_test
