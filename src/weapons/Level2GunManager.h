// Level2GunManager: the weapon icons of a second HUD level: the pistol, the
// HK MP5 (unlocked at 200 coins of the level) and the MK11 (at 300).
#pragma once

#include "weapons/GunIconColumn.h"

namespace game {

class Level2GunManager : public platform::Component {
public:
    static constexpr int kHKMP5Price = 200;
    static constexpr int kMK11Price = 300;

    platform::Ref<GamePlay> coins;  // the level HUD whose coin count is read
    gun_icons::TexturePtr M9Pistol;
    gun_icons::TexturePtr HKMP5;
    gun_icons::TexturePtr HKMP5GunLocked;
    gun_icons::TexturePtr MK11;
    gun_icons::TexturePtr MK11GunLocked;
    std::shared_ptr<platform::GUISkin> mySkin;

    void describe(platform::Fields& f) override;
    void onWake() override;
    void onGui() override;

private:
    platform::Ref<GunHanddle> gunHanddle;  // found on this object; not used further
};

}  // namespace game
