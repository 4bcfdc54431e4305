// What the level bot knows in a frame: the player's rig as the scene holds
// it (read, never driven directly), the live targets, the one it has chosen
// and its hands. Weapon policies act through it.
#pragma once

#include <optional>
#include <vector>

#include "app/bot/BotHands.h"
#include "app/bot/BotTargets.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Engine;
class FirstPersonController;
}  // namespace platform

namespace game {
class BumbThrough;
class FPSInputControllerMobile;
class Gun;
class GunHanddle;
}  // namespace game

namespace app::bot {

struct PlayerRig {
    platform::Ref<platform::SceneObject> root;
    platform::Ref<platform::FirstPersonController> motor;
    platform::Ref<game::FPSInputControllerMobile> touch;
    platform::Ref<game::GunHanddle> guns;
    platform::Ref<game::BumbThrough> grenades;

    // The rig of the object named "Player", or an empty one.
    static PlayerRig find(platform::Engine& engine);
    bool usable() const;
    platform::Camera* view() const;
    game::Gun* rifle() const;
};

class BotContext {
public:
    BotContext(platform::Engine& engine, BotHands& hands) : engine(engine), hands(hands) {}

    platform::Engine& engine;
    BotHands& hands;
    PlayerRig rig;
    std::vector<BotTarget> targets;  // live and in sight, nearest first
    std::optional<BotTarget> target;  // the one to shoot

    platform::Vec3 eye() const;
    platform::Vec3 viewForward() const;
    float distanceTo(platform::Vec3 point) const;
    // Drags the look pad to turn the view toward `point`, at most a few
    // degrees a frame; returns the angle (degrees) still to go.
    float turnToward(platform::Vec3 point, float extraPitch = 0);
    // Whether the line of sight from the view meets `target` first.
    bool crosshairOn(const BotTarget& target) const;
    // Whether nothing stands between the eye and the target's aim point.
    bool canSee(const BotTarget& target) const;
};

// How the bot uses one weapon. Policies are asked in order each frame; the
// first that acts (returns true) has the hands for that frame. The rifle's
// and the grenade's are here; a launcher policy joins the list in
// defaultWeaponPolicies().
class WeaponPolicy {
public:
    virtual ~WeaponPolicy() = default;
    virtual bool act(BotContext& context) = 0;
    // Whether this weapon can hurt `target` now. A target no policy can hurt
    // is left alone (a helicopter once the rockets are gone).
    virtual bool canHurt(BotContext&, const BotTarget&) const { return false; }
};

}  // namespace app::bot
