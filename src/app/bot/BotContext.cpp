/*
 * Finds the player's rig and turns world points into look-pad drags and line-of-sight tests. The
 * eye and view direction read the camera without a null check, so a rig must pass usable() before
 * the context's methods are called. Turning goes through BotHands as a finger drag, and the motor
 * is only read.
 */
#include "app/bot/BotContext.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"

namespace app::bot {

using namespace platform;

namespace {

// Turning faster than this a frame would be more than a thumb does.
constexpr float kMaxTurnPerFrame = 6.f;

// Climbs the parents, so a hit on a child's collider counts for the whole target.
bool belongsTo(const Collider& collider, const SceneObject& root) {
    for (const Transform* t = &collider.object().transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

bool isPlayers(const Collider& collider) {
    return collider.object().transform().root().object().compareTag("Player");
}

// The first collider along a ray that is not the player's own.
const Collider* firstStruck(Engine& engine, Vec3 from, Vec3 direction, float reach) {
    auto* world = engine.findSystem<PhysicsWorld>();
    if (!world) return nullptr;
    // Takes hits in the order raycastAll gives them, so the sight tests depend on that order being
    // nearest first.
    for (const RaycastHit& hit : world->raycastAll(from, direction, reach))
        if (hit.collider && !isPlayers(*hit.collider)) return hit.collider;
    return nullptr;
}

}  // namespace

PlayerRig PlayerRig::find(Engine& engine) {
    PlayerRig rig;
    SceneObject* player = engine.find("Player");
    if (!player) return rig;
    rig.root = player;
    rig.motor = player->getComponent<FirstPersonController>();
    rig.touch = player->getComponent<game::FPSInputControllerMobile>();
    rig.guns = player->getComponent<game::GunHanddle>();
    rig.grenades = player->getComponentInChildren<game::BumbThrough>(true);
    return rig;
}

// Grenades and a current gun are not required: rifle() can still be null on a usable rig.
bool PlayerRig::usable() const { return root && motor && touch && guns && view(); }

Camera* PlayerRig::view() const { return guns ? guns->FPScamera.get() : nullptr; }

game::Gun* PlayerRig::rifle() const { return guns ? guns->CurrentGun.get() : nullptr; }

Vec3 BotContext::eye() const { return rig.view()->transform().position(); }

Vec3 BotContext::viewForward() const { return rig.view()->transform().forward(); }

float BotContext::distanceTo(Vec3 point) const { return Vec3::distance(eye(), point); }

float BotContext::turnToward(Vec3 point, float extraPitch) {
    Vec3 d = point - eye();
    // Yaw 0 looks along +z and grows toward +x, so an offset of (1, 0, 1) gives 45 degrees. Pitch
    // is positive upward.
    float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg + extraPitch;
    FirstPersonController& motor = *rig.motor;
    // Yaw wraps, so the short way is taken: from 350 to 10 degrees is +20, not -340. Pitch does
    // not wrap and is simply subtracted.
    float dyaw = mathf::deltaAngle(motor.targetYaw(), yaw);
    float dpitch = pitch - motor.targetPitch();
    float left = std::sqrt(dyaw * dyaw + dpitch * dpitch);
    // Both parts shrink by the same factor, which keeps the direction of the turn: 9 and 12
    // degrees make 15, so they become 3.6 and 4.8, together 6.
    if (left > kMaxTurnPerFrame) {
        dyaw *= kMaxTurnPerFrame / left;
        dpitch *= kMaxTurnPerFrame / left;
    }
    // Degrees the controller turns per pixel the pad reads.
    float perPixelX = rig.touch->TouchSensMult * motor.sensitivityX * motor.sensitivityXMult;
    float perPixelY = rig.touch->TouchSensMult * motor.sensitivityY * motor.sensitivityYMult;
    // A sensitivity of zero would divide by zero below, so no drag is made and the full angle is
    // reported.
    if (perPixelX <= 0 || perPixelY <= 0) return left;
    hands.look(rig.touch->touchAim, {dyaw / perPixelX, dpitch / perPixelY});
    // Measured before this frame's drag takes effect, and not capped.
    return left;
}

bool BotContext::crosshairOn(const BotTarget& t) const {
    const Collider* struck = firstStruck(engine, eye(), viewForward(), 3000.f);
    return struck && t.root && belongsTo(*struck, *t.root);
}

bool BotContext::canSee(const BotTarget& t) const {
    Vec3 d = t.aimPoint - eye();
    float reach = d.length();
    // A point at the eye has no direction to cast along.
    if (reach < 1e-3f) return true;
    // One unit beyond the aim point, so a target surface slightly behind it is still struck.
    // Striking nothing also counts as seen.
    const Collider* struck = firstStruck(engine, eye(), d * (1.f / reach), reach + 1.f);
    return !struck || (t.root && belongsTo(*struck, *t.root));
}

}  // namespace app::bot
