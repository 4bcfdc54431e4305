/*
 * Runs the rifle packs of the player rig. onStart reads the chosen pack number, and armPack gives
 * that pack's guns the view camera, switches the other packs off and raises the first gun.
 * SelectGun and the SwitchGun forms end in switchGun, which sets GunIndex and CurrentGun together.
 * The forwarders and onFrame then work on CurrentGun alone and cope with it being empty. FPScamera
 * must be set before onStart, because armPack and switchGun use it without a check.
 */
#include "weapons/GunHanddle.h"

#include <charconv>
#include <string>

#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIText.h"
#include "weapons/NumberText.h"

namespace game {

using namespace platform;

void GunHanddle::describe(Fields& f) {
    f.field("ammoText", ammoText)
        .field("positive", positive)
        .field("negative", negative)
        .field("FPScamera", FPScamera)
        .field("player1", player1)
        .field("player2", player2)
        .field("player3", player3)
        .field("player4", player4)
        .field("GunIndex", GunIndex)
        .field("CurrentGun", CurrentGun);
}

// The SwitchGun names bind to the text-taking forms, since each SwitchGunN is overloaded and one
// bound name has to serve both "next" and "gun number".
void GunHanddle::operations(Operations& ops) {
    ops.add("Shoot", &GunHanddle::Shoot);
    ops.add("Zoom", &GunHanddle::Zoom);
    ops.add("ZoomToggle", &GunHanddle::ZoomToggle);
    ops.add("ZoomToggleMy", &GunHanddle::ZoomToggleMy);
    ops.add("ZoomToggleMy2", &GunHanddle::ZoomToggleMy2);
    ops.add("ZoomToggleMy3", &GunHanddle::ZoomToggleMy3);
    ops.add("Reload", &GunHanddle::Reload);
    ops.add("ZoomAdjust", &GunHanddle::ZoomAdjust);
    ops.add("HoldBreath", &GunHanddle::HoldBreath);
    ops.add("OffsetAdjust", &GunHanddle::OffsetAdjust);
    ops.add("SwitchGun1", &GunHanddle::SwitchGun1Bound);
    ops.add("SwitchGun2", &GunHanddle::SwitchGun2Bound);
    ops.add("SwitchGun3", &GunHanddle::SwitchGun3Bound);
    ops.add("SwitchGun4", &GunHanddle::SwitchGun4Bound);
    ops.add("Hide", &GunHanddle::HideBound);
    ops.add("SelectGun", &GunHanddle::SelectGun);
}

// Returns a reference so that armPack can fill an empty pack in place. The fallback list is
// cleared on each request, so nothing a caller put into it comes back later.
std::vector<Ref<Gun>>& GunHanddle::pack(int number) {
    switch (number) {
        case 1: return player1;
        case 2: return player2;
        case 3: return player3;
        case 4: return player4;
        default: noPack_.clear(); return noPack_;
    }
}

// ---- start-up --------------------------------------------------------------

void GunHanddle::onStart() {
    int chosen = engine().prefs().getInt(keys::Player1);
    if (chosen < 1 || chosen > kPackCount) {
        // The menu and the shop always choose a pack before a level; a level
        // entered without one shows no rifle rather than failing every frame.
        Log::warning("GunHanddle: preference \"Player1\" holds " + std::to_string(chosen) +
                     ", which names no rifle pack (1 to 4); no rifle is armed");
        // armedPack_ stays 0 here, so a later SelectGun gets the empty fallback pack and returns.
        return;
    }
    armPack(chosen);
}

// The order matters: the guns get their camera first, the other packs are switched off next, and
// the first gun is raised last, so a gun that is also listed in another pack still ends up active.
void GunHanddle::armPack(int number) {
    Log::info("FPSCamGunHandle" + numberText(FPScamera->fieldOfView));
    armedPack_ = number;
    auto& guns = pack(number);
    // A pack with no guns assigned takes the Gun components found under this object, in the order
    // the search returns them.
    if (guns.empty())
        for (Gun* g : object().getComponentsInChildren<Gun>()) guns.emplace_back(g);
    for (auto& g : guns) {
        if (!g) continue;
        g->NormalCamera = FPScamera;
        // The camera's present field of view becomes each gun's unzoomed one, so arming has to
        // happen while the view is not zoomed.
        g->fovTemp = FPScamera->fieldOfView;
    }
    for (int other = 1; other <= kPackCount; ++other) {
        if (other == number) continue;
        for (auto& g : pack(other))
            if (g) g->SetActive(false);
    }
    switchGun(guns, 0);
}

// ---- switching ---------------------------------------------------------------

void GunHanddle::SelectGun(int index) {
    auto& guns = pack(armedPack_);
    // The index is checked here because switchGun lowers the whole pack before it checks the
    // range; without this, a bad number would leave no rifle up.
    if (index < 0 || index >= static_cast<int>(guns.size()) || !guns[static_cast<size_t>(index)]) return;
    // Choosing the gun already in hand does nothing, so it is not lowered and raised again. If its
    // object is inactive, the switch goes ahead.
    if (index == GunIndex && CurrentGun && CurrentGun->object().activeSelf()) return;
    switchGun(guns, index);
}

void GunHanddle::switchGun(std::vector<Ref<Gun>>& guns, int index) {
    // While the view camera is disabled the switch is ignored as a whole, before any gun is
    // lowered.
    if (!FPScamera->enabled()) return;
    for (auto& g : guns)
        if (g) g->SetActive(false);
    if (guns.empty() || index < 0 || index >= static_cast<int>(guns.size())) return;
    GunIndex = index;
    // An empty slot is accepted and leaves CurrentGun empty, with the rest of the pack lowered.
    CurrentGun = guns[static_cast<size_t>(index)];
    if (CurrentGun) CurrentGun->SetActive(true);
}

// Wraps at the end of the pack: with three guns, index 2 steps to 3, which becomes 0. An empty
// pack also gives 0, which switchGun turns down.
void GunHanddle::switchToNext(std::vector<Ref<Gun>>& guns) {
    int next = GunIndex + 1;
    if (next >= static_cast<int>(guns.size())) next = 0;
    switchGun(guns, next);
}

void GunHanddle::SwitchGun1(int index) { switchGun(player1, index); }
void GunHanddle::SwitchGun2(int index) { switchGun(player2, index); }
void GunHanddle::SwitchGun3(int index) { switchGun(player3, index); }
void GunHanddle::SwitchGun4(int index) { switchGun(player4, index); }
void GunHanddle::SwitchGun1() { switchToNext(player1); }
void GunHanddle::SwitchGun2() { switchToNext(player2); }
void GunHanddle::SwitchGun3() { switchToNext(player3); }
void GunHanddle::SwitchGun4() { switchToNext(player4); }

void GunHanddle::switchByArgument(int number, const std::string& argument) {
    auto& guns = pack(number);
    if (argument.empty()) {
        switchToNext(guns);
        return;
    }
    int index = 0;
    auto result = std::from_chars(argument.data(), argument.data() + argument.size(), index);
    // The whole text must be a number: "2" selects the third gun, while "2x" stops before the end
    // and a value too large for an int sets an error. Both are logged and leave the current gun as
    // it is.
    if (result.ec != std::errc() || result.ptr != argument.data() + argument.size()) {
        Log::warning("GunHanddle: SwitchGun" + std::to_string(number) + " expects a gun number, got \"" +
                     argument + "\"");
        return;
    }
    switchGun(guns, index);
}

void GunHanddle::Hide(SceneObject*, bool) {}

// ---- forwarding --------------------------------------------------------------

void GunHanddle::Shoot() {
    // With no current gun, for example after an empty slot was chosen, the command is dropped. The
    // other forwarders do the same.
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::ZoomToggleMy() {
    if (CurrentGun) CurrentGun->ZoomToggleMy();
}
void GunHanddle::ZoomToggleMy2() {
    if (CurrentGun) CurrentGun->ZoomToggleMy2();
}
void GunHanddle::ZoomToggleMy3() {
    if (CurrentGun) CurrentGun->ZoomToggleMy3();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(Vec2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}
void GunHanddle::HoldBreath(int noiseMult) {
    // This goes past the gun to the controller it refers to, so both references have to be set.
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->holdBreath(static_cast<float>(noiseMult));
}

// ---- each frame --------------------------------------------------------------

void GunHanddle::onFrame() {
    Gun* gun = CurrentGun.get();
    if (gun) showAmmo(*gun);
    // Called without a gun too, so that the zoom buttons are hidden then.
    showZoomButtons(gun);
}

void GunHanddle::showAmmo(Gun& gun) {
    if (!ammoText) return;
    // With the default full load this gives 30 + 90 - 30 = 90, shown as "90/90". The cartridge in
    // the chamber is not counted.
    ammoText->text = std::to_string(gun.Clip + gun.AmmoPack - gun.ClipSize) + "/" + std::to_string(gun.AmmoPackMax);
}

void GunHanddle::showZoomButtons(Gun* gun) {
    bool zooming = gun && gun->Zooming;
    if (positive) positive->setActive(zooming && gun->positive);
    if (negative) negative->setActive(zooming && gun->negative);
}

}  // namespace game
