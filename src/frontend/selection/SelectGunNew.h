// The weapon screen: the coin balance, rifle packs 2 to 4 and launchers 2
// and 3 shown as available or locked, their unlock controls and the pack
// select controls.
//
// Unlocking an item costs its price: when the stored balance covers the
// price, the price is taken from "CoinsTotal", the item's flag is set and
// both are saved at once; otherwise nothing changes. An item already
// unlocked is not paid for again. Choosing a pack stores "Player1" (1..4)
// and goes on to mission selection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"

namespace game {

class SelectGunNew : public platform::Component {
public:
    platform::Ref<platform::UIText> coins;
    platform::Ref<platform::SceneObject> GunPack1Ulocke;  // always available
    platform::Ref<platform::SceneObject> GunPack2Unlock;
    platform::Ref<platform::SceneObject> GunPack3Unlock;
    platform::Ref<platform::SceneObject> GunPack4Unlock;
    platform::Ref<platform::SceneObject> GunPack2Locked;
    platform::Ref<platform::SceneObject> GunPack3Locked;
    platform::Ref<platform::SceneObject> GunPack4Locked;
    platform::Ref<platform::SceneObject> Lancher1Unlocked;  // always available
    platform::Ref<platform::SceneObject> Lancher2Unlocked;
    platform::Ref<platform::SceneObject> Lancher3Unlocked;
    platform::Ref<platform::SceneObject> Lancher2Locked;
    platform::Ref<platform::SceneObject> Lancher3Locked;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onFrame() override;

    void UnlockPacks(std::string name);
    void SelectGun(std::string name);

    // The price of an item of the shop ("Pack2" ... "Lancher3"), if it is one.
    static std::optional<int> priceOf(std::string_view name);

private:
    void showUnlocked(std::string_view flag, platform::SceneObject& available, platform::SceneObject& locked);
};

}  // namespace game
