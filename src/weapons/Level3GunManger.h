// Level3GunManger: the weapon icons of a third HUD level: the pistol and
// the AK47, unlocked at 500 coins of the level.
#pragma once

#include "weapons/GunIconColumn.h"

namespace game {

class Level3GunManger : public platform::Component {
public:
    static constexpr int kAK47Price = 500;

    platform::Ref<GamePlay> coins;  // the level HUD whose coin count is read
    gun_icons::TexturePtr M9Pistol;
    gun_icons::TexturePtr AK47Gun;
    gun_icons::TexturePtr AK47GunLocked;
    std::shared_ptr<platform::GUISkin> mySkin;

    void describe(platform::Fields& f) override;
    void onWake() override;
    void onGui() override;

private:
    platform::Ref<GunHanddle> gunHanddle;  // found on this object; not used further
};

}  // namespace game
