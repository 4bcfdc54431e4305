// The mission 5 levels played headless through the screen, as shipped: an
// idle player dies under the helicopter's (and tank's) fire and sees the
// game-over overlay; a marksman who drags the look pad onto each rifleman of
// the group and presses fire clears the level and sees its group-clear panel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "missions/hud/GamePlay.h"
#include "missions/hud/HudSession.h"
#include "missions/screens/GroupClearPanel.h"
#include "foundation/HitCounter.h"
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
namespace {

using game::GamePlay;

constexpr int kAimFinger = 1;
constexpr int kFireFinger = 2;

// One mission 5 level and a player who aims through the look pad.
class LevelPlayer {
public:
    explicit LevelPlayer(const std::string& level) : s(1280, 720, level) {
        if (!s.ok) return;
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

class Mission5Level : public ::testing::TestWithParam<int> {
protected:
    std::string level() const { return "Mission5Level" + std::to_string(GetParam()); }
};

TEST_P(Mission5Level, AnIdlePlayerDiesUnderTheAttack) {
    LevelPlayer p(level());
    ASSERT_TRUE(p.ready());
    EXPECT_EQ(p.s.hud().total, static_cast<int>(p.standing().size()));
    ASSERT_TRUE(p.runUntil([&] { return GamePlay::playerHealth <= 0; }, 90.0)) << "health " << GamePlay::playerHealth;
    // Not at once: the truck has to arrive and bring the helicopter first.
    EXPECT_GT(p.now(), 15.0);
    EXPECT_TRUE(p.s.engine.find("Helicopter(Clone)") || p.s.engine.find("Mission5Level" + std::to_string(GetParam()) +
                                                                       "Helicopters(Clone)"));
    p.s.frames(2);
    EXPECT_TRUE(p.gameOverShown());
    EXPECT_FALSE(p.panelShown());
    EXPECT_EQ(p.s.engine.time().timeScale(), 0.f);
    EXPECT_FALSE(p.s.engine.prefs().hasKey("level2cleared"));
}

TEST_P(Mission5Level, AMarksmanClearsTheGroupAndSeesTheGroupClearPanel) {
    LevelPlayer p(level());
    ASSERT_TRUE(p.ready());
    int group = static_cast<int>(p.standing().size());
    ASSERT_TRUE(p.clearGroup()) << p.standing().size() << " still standing, health " << GamePlay::playerHealth;
    p.s.frames(2);
    EXPECT_GT(GamePlay::playerHealth, 0.f);
    EXPECT_TRUE(p.panelShown());
    EXPECT_EQ(p.s.engine.prefs().getString("level2cleared"), "true");
    EXPECT_EQ(p.s.engine.prefs().getInt("Coins"), p.s.hud().coinss);
    EXPECT_GE(game::HitCounter::deathHitCounter, group);
    // Next goes on to the following level (the last level's panel replays it).
    int next = p.panel->nextSceneIndex();
    EXPECT_EQ(next, std::min(GetParam(), 4) + 3);
    p.s.tap(p.panel->nextButtonRect());
    p.s.frames(1);
    EXPECT_EQ(p.s.engine.activeSceneName(), "Mission5Level" + std::to_string(std::min(GetParam() + 1, 5)));
}

INSTANTIATE_TEST_SUITE_P(Levels, Mission5Level, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

}  // namespace
}  // namespace hud_test
