// A player of the mission 5 levels who acts only through the screen: drags
// on the look pad to turn onto a rifleman's torso (as a player looks at
// him) and presses the fire zone; everything from the touch on travels the
// game's own road.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/HitCounter.h"
#include "missions/hud/GamePlay.h"
#include "missions/hud/HudSession.h"
#include "missions/screens/GroupClearPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace hud_test {

using game::GamePlay;

constexpr int kAimFinger = 1;
constexpr int kFireFinger = 2;

// One mission 5 level and a player who aims through the look pad.
class LevelPlayer {
public:
    explicit LevelPlayer(const std::string& level) : s(1280, 720, level) {
        if (s.ok) bind();
    }
    // Starts `level` in the same engine, as a scene load would.
    bool enter(const std::string& level) {
        if (!s.engine.startScene(level)) return false;
        bind();
        return ready();
    }
    // Finds the rig, the group and the panel of the level that runs now.
    void bind() {
        s.frames(1);
        player = s.engine.find("Player");
        if (!player) return;
        motor = player->getComponent<FirstPersonController>();
        handle = player->getComponent<game::GunHanddle>();
        touch = player->getComponent<game::FPSInputControllerMobile>();
        group = s.engine.find("EnemyGroup");
        panel = s.engine.findObjectOfType<game::GroupClearPanel>();
    }
    bool ready() const { return player && motor && handle && handle->CurrentGun && touch && group && panel; }

    HudSession s;
    SceneObject* player = nullptr;
    FirstPersonController* motor = nullptr;
    game::GunHanddle* handle = nullptr;
    game::FPSInputControllerMobile* touch = nullptr;
    SceneObject* group = nullptr;
    game::GroupClearPanel* panel = nullptr;

    double now() { return s.engine.time().time(); }
    // Runs frames until `done` holds; false after `seconds` worth of frames
    // (counted in frames, so a stopped game clock cannot hold it up).
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) {
            s.frames(1);
            if (done()) return true;
        }
        return false;
    }
    bool panelShown() { return s.drawn("HudTitleLevelCleared") != nullptr; }
    bool gameOverShown() { return s.drawn("HudTitleGameOver") != nullptr; }

    std::vector<SceneObject*> standing() {
        std::vector<SceneObject*> out;
        for (Transform* t : group->transform().children())
            if (t->object().activeInHierarchy()) out.push_back(&t->object());
        return out;
    }

    Vec3 eye() { return handle->FPScamera->transform().position(); }
    float degreesPerPixel() { return touch->TouchSensMult * motor->sensitivityX * motor->sensitivityXMult; }
    // Drags the look pad so the view turns by (yaw, pitch): the pad measures
    // the finger against a reference that follows it half-way each frame, so
    // a finger moved by D and held adds up to 2 D of drag.
    void dragLook(float yaw, float pitch) {
        Vec2 start = touch->touchAim.screenRect().center();
        Vec2 turn = Vec2{yaw, pitch} * (0.5f / degreesPerPixel());
        Input& input = s.engine.system<Input>();
        input.pressTouch(kAimFinger, start);
        s.frames(1);
        input.moveTouch(kAimFinger, start + turn);
        s.frames(30);
        input.releaseTouch(kAimFinger);
        s.frames(15);  // the controller's look smoothing settles
    }
    const Collider* sightLine() {
        auto& world = s.engine.system<PhysicsWorld>();
        Transform& cam = handle->FPScamera->transform();
        for (const RaycastHit& hit : world.raycastAll(cam.position(), cam.forward(), 3000.f))
            if (hit.collider && !hit.collider->object().transform().root().object().compareTag("Player"))
                return hit.collider;
        return nullptr;
    }
    bool aimAt(const Collider& target) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Vec3 d = target.transform().transformPoint(target.shape().center) - eye();
            float yaw = std::atan2(d.x, d.z) * kRad2Deg;
            float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
            float dyaw = mathf::deltaAngle(motor->targetYaw(), yaw);
            float dpitch = pitch - motor->targetPitch();
            if (std::fabs(dyaw) > 0.05f || std::fabs(dpitch) > 0.05f) dragLook(dyaw, dpitch);
            if (sightLine() == &target) return true;
        }
        return false;
    }
    bool waitUntilReady() {
        return runUntil(
            [&] {
                game::Gun& g = *handle->CurrentGun;
                return g.state() == game::Gun::kReady && g.AmmoIn > 0 && now() > g.lastShotTime() + g.FireRate &&
                       std::fabs(motor->stunKick()) < 0.002f && motor->forcedRotation().length() < 0.002f;
            },
            10.0);
    }
    void pressFire() {
        Vec2 at = touch->touchShoot.screenRect().center();
        Input& input = s.engine.system<Input>();
        input.pressTouch(kFireFinger, at);
        s.frames(1);
        input.releaseTouch(kFireFinger);
        s.frames(1);
    }
    static const Collider* torsoOf(SceneObject& soldier) {
        Transform* torso = soldier.transform().findDeep("Spine1");
        return torso ? torso->object().getComponent<Collider>() : nullptr;
    }
    // Whether nothing stands between the eye and the collider's centre.
    bool inSight(const Collider& target) {
        Vec3 centre = target.transform().transformPoint(target.shape().center);
        auto& world = s.engine.system<PhysicsWorld>();
        for (const RaycastHit& hit : world.raycastAll(eye(), centre - eye(), 3000.f))
            if (hit.collider && !hit.collider->object().transform().root().object().compareTag("Player"))
                return hit.collider == &target;
        return false;
    }
    // Shoots the standing riflemen in the torso, one in sight at a time,
    // until the group or the player is down; false when that takes too long.
    bool clearGroup(double seconds = 60) {
        uint64_t end = s.engine.time().frameCount() + static_cast<uint64_t>(seconds / kFrame);
        while (!standing().empty() && GamePlay::playerHealth > 0 && s.engine.time().frameCount() < end) {
            const Collider* target = nullptr;
            SceneObject* soldier = nullptr;
            for (SceneObject* o : standing())
                if (const Collider* c = torsoOf(*o); c && inSight(*c)) {
                    target = c;
                    soldier = o;
                    break;
                }
            if (!target) {  // all behind cover for now: they will come on
                runUntil([] { return false; }, 0.5);
                continue;
            }
            if (!waitUntilReady() || !aimAt(*target)) continue;
            pressFire();
            runUntil([&] { return !soldier->activeInHierarchy(); }, 1.5);
        }
        return standing().empty();
    }
};

}  // namespace hud_test
