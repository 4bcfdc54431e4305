/*
 * Redraws the shop from the preference store every frame, while the button operations change that
 * store. A purchase thus appears at the next onFrame, with no call from UnlockPacks to the display
 * code. An item's name is both its key in the price table and its flag in the store, so renaming
 * one would lose earlier purchases.
 */
#include "frontend/selection/SelectGunNew.h"

#include <array>
#include <utility>

#include "foundation/CoinsHandler.h"
#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Services.h"

namespace game {

namespace {

// Item name (also its flag key) and price in coins.
constexpr std::array<std::pair<std::string_view, int>, 5> kPrices{{
    {"Pack2", 2000},
    {"Pack3", 5000},
    {"Pack4", 8000},
    {"Lancher2", 3000},
    {"Lancher3", 6000},
}};

// Order matters: the position plus one is what SelectGun stores, so reordering would make saved
// choices mean another pack.
constexpr std::array<std::string_view, 4> kPacks{"Pack1", "Pack2", "Pack3", "Pack4"};

}  // namespace

// Gives nullopt for unknown names and for items without a price, such as "Pack1".
std::optional<int> SelectGunNew::priceOf(std::string_view name) {
    for (const auto& [item, price] : kPrices)
        if (item == name) return price;
    return std::nullopt;
}

void SelectGunNew::describe(platform::Fields& f) {
    f.field("coins", coins)
        .field("GunPack1Ulocke", GunPack1Ulocke)
        .field("GunPack2Unlock", GunPack2Unlock)
        .field("GunPack3Unlock", GunPack3Unlock)
        .field("GunPack4Unlock", GunPack4Unlock)
        .field("GunPack2Locked", GunPack2Locked)
        .field("GunPack3Locked", GunPack3Locked)
        .field("GunPack4Locked", GunPack4Locked)
        .field("Lancher1Unlocked", Lancher1Unlocked)
        .field("Lancher2Unlocked", Lancher2Unlocked)
        .field("Lancher3Unlocked", Lancher3Unlocked)
        .field("Lancher2Locked", Lancher2Locked)
        .field("Lancher3Locked", Lancher3Locked);
}

void SelectGunNew::operations(platform::Operations& ops) {
    ops.add("UnlockPacks", &SelectGunNew::UnlockPacks);
    ops.add("SelectGun", &SelectGunNew::SelectGun);
}

// Works in one direction only: a flag cleared while the screen is open does not bring the lock
// back.
void SelectGunNew::showUnlocked(std::string_view flag, platform::SceneObject& available,
                                platform::SceneObject& locked) {
    if (!keys::readFlag(engine().prefs(), flag)) return;  // the authored state shows it locked
    available.setActive(true);
    locked.setActive(false);
}

void SelectGunNew::onFrame() {
    coins->text = std::to_string(CoinsHandler::getCoins());
    showUnlocked("Pack2", *GunPack2Unlock, *GunPack2Locked);
    showUnlocked("Pack3", *GunPack3Unlock, *GunPack3Locked);
    showUnlocked("Pack4", *GunPack4Unlock, *GunPack4Locked);
    showUnlocked("Lancher2", *Lancher2Unlocked, *Lancher2Locked);
    showUnlocked("Lancher3", *Lancher3Unlocked, *Lancher3Locked);
}

// With 5500 coins, "Pack3" leaves 500 and sets its flag; a second press stops at the flag check
// and costs nothing.
void SelectGunNew::UnlockPacks(std::string name) {
    const std::optional<int> price = priceOf(name);
    if (!price) return;
    auto& prefs = engine().prefs();
    if (keys::readFlag(prefs, name)) return;  // bought already
    const int balance = CoinsHandler::getCoins();
    // An exact match is enough: 2000 coins buy "Pack2" and leave 0. Past this line the subtraction
    // cannot go below zero.
    if (balance < *price) return;
    prefs.setInt(keys::CoinsTotal, balance - *price);
    keys::writeFlag(prefs, name);
    // One save after both writes, so the charge and the flag are committed together.
    prefs.save();
}

void SelectGunNew::SelectGun(std::string name) {
    auto& prefs = engine().prefs();
    // "Pack3" sits at index 2 and stores 3. A name not in the list keeps the earlier choice, yet
    // the screen still moves on.
    for (size_t i = 0; i < kPacks.size(); ++i)
        if (kPacks[i] == name) prefs.setInt(keys::Player1, static_cast<int>(i) + 1);
    prefs.save();
    platform::Services::current().ads().ShowPanelAdvert();
    engine().loadScene("SelectScene");
}

}  // namespace game
