/*
 * Runs the fight against helicopters as a small state machine spread over frames: find one, toggle
 * to the launcher, wait, turn and fire, then toggle back. The weapon in hand is read from SwichGun
 * each time, so only the wait is remembered here. Returning true claims the frame, since
 * LevelBot::fight stops at the first policy that does.
 */
#include "app/bot/HelicopterPolicy.h"

#include <optional>

#include "enemies/air/HeliCopterAI.h"
#include "enemies/air/TranslateHeli.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"

namespace app::bot {

using namespace platform;

namespace {

constexpr const char* kToggleButton = "WeaponToggleButton";
constexpr const char* kRocketButton = "RocketButton";

// A helicopter that is a threat: attacking, or over its marker.
bool threatening(SceneObject& heli) {
    // An enabled attack component is enough; otherwise the flight component must report that it
    // has arrived.
    if (auto* attack = heli.getComponent<game::HeliCopterAI>(); attack && attack->enabled()) return true;
    auto* flight = heli.getComponent<game::TranslateHeli>();
    return flight && flight->heliReached;
}

Vec3 fuselageOf(SceneObject& heli) {
    if (auto* c = heli.getComponent<Collider>()) return c->transform().transformPoint(c->shape().center);
    return heli.transform().position() + Vec3{0, 1.8f, 0};
}

// The nearest threatening helicopter in sight and in range.
std::optional<BotTarget> helicopterInSight(BotContext& c) {
    std::optional<BotTarget> best;
    // Starting at the range limit makes one comparison serve both as range check and nearest
    // search: at 320 or more nothing is accepted.
    float bestDistance = HelicopterPolicy::kRange;
    for (SceneObject* o : c.engine.findAllWithTag("Heli")) {
        if (!o->activeInHierarchy() || o->isPendingDestroy() || !threatening(*o)) continue;
        BotTarget t{Ref<SceneObject>(o), fuselageOf(*o), "Heli", false};
        float d = c.distanceTo(t.aimPoint);
        // Sight is tested only for a candidate nearer than the best so far.
        if (d < bestDistance && c.canSee(t)) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

bool launcherReady(Engine& engine) {
    for (auto* launcher : engine.findObjectsOfType<game::RocketLauncherThrough>())
        if (launcher->isActiveAndEnabled() && launcher->rocketActiveFlag) return true;
    return false;
}

}  // namespace

bool HelicopterPolicy::act(BotContext& c) {
    // After a toggle sets 20, the next 20 calls only count down and the 21st decides again.
    // Without this, a flag that has not changed yet could bring a second press that undoes the
    // first.
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    std::optional<BotTarget> heli = helicopterInSight(c);
    if (!heli) {
        // Nothing left in the air: back to the rifle for the ground.
        if (game::SwichGun::isLancherActive && c.hands.pressButton(kToggleButton)) {
            waitFrames_ = kToggleFrames;
            return true;
        }
        return false;
    }
    if (!game::SwichGun::isLancherActive) {
        // Without a toggle on the screen the launcher cannot be taken up.
        if (!c.hands.pressButton(kToggleButton)) return false;
        waitFrames_ = kToggleFrames;
        return true;
    }
    float left = c.turnToward(heli->aimPoint);
    // The small remaining turn is not enough alone: the crosshair must be on the target and a
    // launcher armed before the button is pressed.
    if (left < kOnTarget && c.crosshairOn(*heli) && launcherReady(c.engine)) c.hands.pressButton(kRocketButton);
    return true;
}

}  // namespace app::bot
