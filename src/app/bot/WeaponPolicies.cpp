#include "app/bot/WeaponPolicies.h"

#include "app/bot/LauncherPolicy.h"
#include "app/bot/RifleChoicePolicy.h"
#include "app/bot/TrainGunnerPolicy.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/Gun.h"

namespace app::bot {

using namespace platform;

namespace {

bool readyToFire(const BotContext& c, const game::Gun& gun) {
    double now = c.engine.time().time();
    return gun.state() == game::Gun::kReady && gun.AmmoIn > 0 && now > gun.lastShotTime() + gun.FireRate &&
           std::fabs(c.rig.motor->stunKick()) < 0.01f;
}

}  // namespace

bool RiflePolicy::canHurt(BotContext& c, const BotTarget& t) const { return c.rig.rifle() && !t.rocketsOnly; }

bool RiflePolicy::act(BotContext& c) {
    game::Gun* gun = c.rig.rifle();
    if (!gun) return false;
    ++framesSinceZoomTap_;
    bool settled = framesSinceZoomTap_ > 20;
    if (!c.target) {
        // Between targets: scope down and fill the magazine.
        if (gun->Zooming && settled && c.hands.tapZone(c.rig.touch->touchZoom, Finger::Zoom)) framesSinceZoomTap_ = 0;
        else if (gun->state() == game::Gun::kReady && gun->Clip < gun->ClipSize / 2) c.hands.pressButton("ReloadButton");
        return false;
    }
    const BotTarget& t = *c.target;
    float left = c.turnToward(t.aimPoint);
    bool wantZoom = c.distanceTo(t.aimPoint) > kZoomDistance;
    if (wantZoom != gun->Zooming && settled && c.hands.tapZone(c.rig.touch->touchZoom, Finger::Zoom)) {
        framesSinceZoomTap_ = 0;
        return true;
    }
    if (left < 3.f && readyToFire(c, *gun) && c.crosshairOn(t)) c.hands.tapZone(c.rig.touch->touchShoot, Finger::Fire);
    return true;
}

// A hand grenade leaves at about 22 m/s from the thrower, which looks 8
// degrees above the view: the view is raised to the angle that carries it
// to the group.
float GrenadePolicy::throwPitch(BotContext& c) const {
    constexpr float kSpeed = 22.f;
    constexpr float kGravity = 9.81f;
    constexpr float kThrowerTilt = 8.f;
    Vec3 d = groupAt_ - c.eye();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float reach = std::min(1.f, kGravity * flat / (kSpeed * kSpeed));
    float launch = 0.5f * std::asin(reach) * kRad2Deg;
    float sightPitch = std::atan2(d.y, flat) * kRad2Deg;
    // turnToward adds this to the line of sight to the group.
    return launch - kThrowerTilt - sightPitch;
}

bool GrenadePolicy::act(BotContext& c) {
    game::BumbThrough* grenades = c.rig.grenades.get();
    if (!grenades) return false;
    double now = c.engine.time().time();
    if (now < holdUntil_) {
        c.turnToward(groupAt_, throwPitch(c));
        return true;
    }
    if (now < restUntil_ || grenades->bumbCount <= 0 || grenades->bumbAnim || !grenades->isActiveAndEnabled())
        return false;
    // The middle of the biggest close group within throwing range.
    int best = 0;
    for (const BotTarget& t : c.targets) {
        if (!t.grenadeWorthy) continue;
        Vec3 ground = t.root->transform().position();
        float d = c.distanceTo(ground);
        if (d < kMinRange || d > kMaxRange) continue;
        int near = 0;
        Vec3 sum{};
        for (const BotTarget& o : c.targets) {
            Vec3 p = o.root->transform().position();
            if (o.grenadeWorthy && Vec3::distance(p, ground) < kGroupRadius) {
                ++near;
                sum += p;
            }
        }
        if (near > best) {
            best = near;
            groupAt_ = sum * (1.f / static_cast<float>(near));
        }
    }
    if (best < kGroupSize) {
        aimingSince_ = -1;
        return false;
    }
    game::Gun* gun = c.rig.rifle();
    if (gun && gun->Zooming) return false;  // the rifle scopes down first; the button shows without the scope
    if (aimingSince_ < 0) aimingSince_ = now;
    // A throw the view cannot line up (the group moves, the pitch is out of
    // reach) is given up for a while, and the rifle takes over.
    if (now - aimingSince_ > kGiveUpSeconds) {
        restUntil_ = now + kRestSeconds;
        aimingSince_ = -1;
        return false;
    }
    float left = c.turnToward(groupAt_, throwPitch(c));
    if (left < 1.5f && c.hands.pressButton("GrenadeButton")) {
        holdUntil_ = now + game::BumbThrough::kThrowDelay + 0.1;
        restUntil_ = holdUntil_ + kRestSeconds;
        aimingSince_ = -1;
    }
    return true;
}

std::vector<std::unique_ptr<WeaponPolicy>> defaultWeaponPolicies() {
    std::vector<std::unique_ptr<WeaponPolicy>> policies;
    policies.push_back(std::make_unique<LauncherPolicy>());
    policies.push_back(std::make_unique<RifleChoicePolicy>());
    policies.push_back(std::make_unique<TrainGunnerPolicy>());
    policies.push_back(std::make_unique<GrenadePolicy>());
    policies.push_back(std::make_unique<RiflePolicy>());
    return policies;
}

}  // namespace app::bot
