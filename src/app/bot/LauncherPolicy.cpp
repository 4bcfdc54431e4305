#include "app/bot/LauncherPolicy.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"

namespace app::bot {

using namespace platform;

namespace {

constexpr float kFixedStep = 0.02f;  // the launch push acts over one physics step

SceneObject* activeButton(Engine& engine, const char* name) {
    SceneObject* o = engine.find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

float rocketSpeed(const game::RocketLauncherThrough& l) {
    float mass = 1.f;
    if (l.cannonball)
        if (auto* body = l.cannonball->getComponent<RigidBody>()) mass = body->mass > 0 ? body->mass : 1.f;
    return l.force * kFixedStep / mass;
}

}  // namespace

bool LauncherPolicy::launcherUp(BotContext&) const { return game::SwichGun::isLancherActive; }

// The launcher models of the rig, put away or not.
std::vector<game::RocketLauncherThrough*> LauncherPolicy::models(BotContext& c) const {
    if (!c.rig.root) return {};
    return c.rig.root->getComponentsInChildren<game::RocketLauncherThrough>(true);
}

game::RocketLauncherThrough* LauncherPolicy::modelUp(BotContext& c) const {
    for (auto* l : models(c))
        if (l->object().activeInHierarchy()) return l;
    return nullptr;
}

bool LauncherPolicy::press(BotContext& c, const char* button) {
    if (!c.hands.pressButton(button)) return false;
    settle_ = kSettleFrames;
    return true;
}

// Rockets left in any model of the rig.
bool LauncherPolicy::anyLeft(BotContext& c) const {
    for (auto* l : models(c))
        if (l->RocketLancherCount > 0) return true;
    return false;
}

// Where the vehicle will be when a rocket fired now reaches it, from its
// motion seen over the last frames.
Vec3 LauncherPolicy::leadPoint(BotContext& c, const BotTarget& t, const game::RocketLauncherThrough& l) {
    double now = c.engine.time().time();
    if (tracked_ != t.root) {
        tracked_ = t.root;
        lastSeenAt_ = -1;
        velocity_ = {};
    }
    if (lastSeenAt_ >= 0 && now > lastSeenAt_)
        velocity_ = (t.aimPoint - lastSeen_) * static_cast<float>(1.0 / (now - lastSeenAt_));
    lastSeen_ = t.aimPoint;
    lastSeenAt_ = now;
    float speed = rocketSpeed(l);
    Vec3 aim = t.aimPoint;
    for (int i = 0; i < 3 && speed > 0; ++i) aim = t.aimPoint + velocity_ * (c.distanceTo(aim) / speed);
    return aim;
}

bool LauncherPolicy::act(BotContext& c) {
    bool offered = activeButton(c.engine, kToggle) != nullptr || launcherUp(c);
    if (!offered) return false;
    if (settle_ > 0) {
        --settle_;
        return true;
    }
    bool onVehicle = c.target && c.target->kind == "Vehicle";
    if (!onVehicle || !anyLeft(c)) {
        // Nothing for rockets: the rifle comes back for the rest.
        if (launcherUp(c) && press(c, kToggle)) return true;
        return false;
    }
    if (!launcherUp(c)) {
        press(c, kToggle);
        return true;
    }
    game::RocketLauncherThrough* l = modelUp(c);
    if (!l) return true;
    if (l->RocketLancherCount <= 0) {
        press(c, kNextModel);
        return true;
    }
    Vec3 aim = leadPoint(c, *c.target, *l);
    c.turnToward(aim);
    // The rocket leaves along the view as it is now, which trails the turn.
    Vec3 want = (aim - c.eye()).normalized();
    float off = std::acos(std::clamp(Vec3::dot(want, c.viewForward()), -1.f, 1.f)) * kRad2Deg;
    double now = c.engine.time().time();
    if (off < kAimTolerance && l->rocketActiveFlag && now > rocketLandsAt_ && press(c, kFire)) {
        float speed = rocketSpeed(*l);
        rocketLandsAt_ = now + (speed > 0 ? c.distanceTo(aim) / speed : 1.f) + 0.5;
        settle_ = 2;
    }
    return true;
}

}  // namespace app::bot
