/*
 * Steps the pack towards a self-chambering rifle while the target is a train, one button press at
 * a time. After a press a countdown blocks further looks, so a pack needing several steps gets one
 * press per countdown.
 */
#include "app/bot/RifleChoicePolicy.h"

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/Gun.h"
#include "weapons/GunHanddle.h"
#include "weapons/SwichGun.h"

namespace app::bot {

using namespace platform;

bool RifleChoicePolicy::act(BotContext& c) {
    if (settle_ > 0) {
        --settle_;
        // From 30, the next 14 calls return true (29 to 16) and the last 16 return false.
        return settle_ > kSettleFrames / 2;  // hands off while the rifle comes up
    }
    if (!c.target || c.target->kind != "Rail" || game::SwichGun::isLancherActive) return false;
    game::Gun* gun = c.rig.rifle();
    if (!gun || gun->SemiAuto || gun->Zooming) return false;
    auto& pack = c.rig.guns->pack(c.engine.prefs().getInt(game::keys::Player1));
    bool better = false;
    for (auto& g : pack)
        if (g && g->SemiAuto) better = true;
    if (!better || !c.hands.pressButton(kNextRifle)) return false;
    settle_ = kSettleFrames;
    return true;
}

}  // namespace app::bot
