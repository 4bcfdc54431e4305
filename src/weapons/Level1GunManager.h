// Level1GunManager: the weapon icons of a first HUD level: the pistol and
// the M24, unlocked at 50 coins of the level.
#pragma once

#include "weapons/GunIconColumn.h"

namespace game {

class Level1GunManager : public platform::Component {
public:
    static constexpr int kM24Price = 50;

    platform::Ref<GamePlay> coins;  // the level HUD whose coin count is read
    gun_icons::TexturePtr M9Pistol;
    gun_icons::TexturePtr M24Gun;
    gun_icons::TexturePtr M24GunLocked;
    std::shared_ptr<platform::GUISkin> mySkin;

    void describe(platform::Fields& f) override;
    void onWake() override;
    void onGui() override;

private:
    platform::Ref<GunHanddle> gunHanddle;  // found on this object; not used further
};

}  // namespace game
