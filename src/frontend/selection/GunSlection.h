// The weapon screen's tabs (rifle packs, launchers, coins) and its back
// button: PanelButtons("Gun" | "Lancher" | "Coins" | "Back").
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game {

class GunSlection : public platform::Component {
public:
    platform::Ref<platform::SceneObject> panelGun;
    platform::Ref<platform::SceneObject> panelLancher;
    platform::Ref<platform::SceneObject> panelCoins;

    void describe(platform::Fields& f) override {
        f.field("panelGun", panelGun).field("panelLancher", panelLancher).field("panelCoins", panelCoins);
    }
    static void operations(platform::Operations& ops);

    void PanelButtons(std::string name);

private:
    void show(bool gun, bool lancher, bool coinsPanel);
};

}  // namespace game
