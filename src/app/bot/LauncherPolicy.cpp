#include "app/bot/LauncherPolicy.h"

#include "app/bot/HelicopterFinder.h"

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

bool LauncherPolicy::forRockets(const BotTarget& t) { return t.kind == "Vehicle" || t.kind == HelicopterFinder::kTag; }

bool LauncherPolicy::offered(BotContext& c) const { return activeButton(c.engine, kToggle) != nullptr || launcherUp(c); }

bool LauncherPolicy::canHurt(BotContext& c, const BotTarget& t) const {
    return forRockets(t) && offered(c) && anyLeft(c);
}

// Nothing for rockets: the rifle comes back for the rest, once the model up
// has re-armed (its re-arm stops when it is put away).
bool LauncherPolicy::putAway(BotContext& c) {
    if (!launcherUp(c)) return false;
    game::RocketLauncherThrough* l = modelUp(c);
    bool rearming = l && !l->rocketActiveFlag && l->RocketLancherCount > 0 &&
                    c.engine.time().time() < firedAt_ + kRearmWait;
    if (rearming) return true;
    return press(c, kToggle);
}

bool LauncherPolicy::act(BotContext& c) {
    if (!offered(c)) return false;
    if (settle_ > 0) {
        --settle_;
        return true;
    }
    if (!c.target || !forRockets(*c.target) || !anyLeft(c)) return putAway(c);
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
    float tolerance = std::min(kAimTolerance, std::atan(kHitRadius / std::max(1.f, c.distanceTo(aim))) * kRad2Deg);
    double now = c.engine.time().time();
    if (off < tolerance && l->rocketActiveFlag && now > rocketLandsAt_ && press(c, kFire)) {
        float speed = rocketSpeed(*l);
        rocketLandsAt_ = now + (speed > 0 ? c.distanceTo(aim) / speed : 1.f) + 0.5;
        firedAt_ = now;
        settle_ = 2;
    }
    return true;
}

}  // namespace app::bot
