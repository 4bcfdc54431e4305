// GunHanddle: the gun manager of the player rig. It arms the rifle pack the
// player chose in the shop (preference "Player1"), keeps one rifle of it as
// the current gun, forwards fire, zoom and reload to it, and each frame shows
// its ammunition and the zoom-step buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "weapons/Gun.h"

namespace platform {
class Camera;
class Operations;
class SceneObject;
class UIText;
}  // namespace platform

namespace game {

class GunHanddle : public platform::Component {
public:
    static constexpr int kPackCount = 4;

    platform::Ref<platform::UIText> ammoText;
    platform::Ref<platform::SceneObject> positive;  // zoom-in button
    platform::Ref<platform::SceneObject> negative;  // zoom-out button
    platform::Ref<platform::Camera> FPScamera;      // the view camera, handed to the armed pack
    std::vector<platform::Ref<Gun>> player1;
    std::vector<platform::Ref<Gun>> player2;
    std::vector<platform::Ref<Gun>> player3;
    std::vector<platform::Ref<Gun>> player4;
    int GunIndex = 0;                               // current gun within the armed pack
    platform::Ref<Gun> CurrentGun;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    void onStart() override;
    void onFrame() override;

    // ---- forwarded to the current gun
    void Shoot();
    void Zoom();
    void ZoomToggle();
    void ZoomToggleMy();
    void ZoomToggleMy2();
    void ZoomToggleMy3();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(platform::Vec2 delta);
    void HoldBreath(int noiseMult);

    // ---- switching within a pack: gun `index`, or the next one
    void SwitchGun1(int index);
    void SwitchGun2(int index);
    void SwitchGun3(int index);
    void SwitchGun4(int index);
    void SwitchGun1();
    void SwitchGun2();
    void SwitchGun3();
    void SwitchGun4();

    void Hide(platform::SceneObject* object, bool show);
    // Gun `index` (0 the first) of the armed pack; a pack without it keeps
    // the current gun (the desktop's number keys).
    void SelectGun(int index);

    // Pack 1..4 (empty for any other number).
    std::vector<platform::Ref<Gun>>& pack(int number);

private:
    void switchGun(std::vector<platform::Ref<Gun>>& guns, int index);
    void switchToNext(std::vector<platform::Ref<Gun>>& guns);
    void armPack(int number);
    void showAmmo(Gun& gun);
    void showZoomButtons(Gun* gun);
    // Bound form of SwitchGunN: no argument steps to the next gun, a number
    // selects that gun.
    void switchByArgument(int number, const std::string& argument);
    void SwitchGun1Bound(std::string argument) { switchByArgument(1, argument); }
    void SwitchGun2Bound(std::string argument) { switchByArgument(2, argument); }
    void SwitchGun3Bound(std::string argument) { switchByArgument(3, argument); }
    void SwitchGun4Bound(std::string argument) { switchByArgument(4, argument); }
    void HideBound(bool show) { Hide(nullptr, show); }

    std::vector<platform::Ref<Gun>> noPack_;
    int armedPack_ = 0;
};

}  // namespace game
