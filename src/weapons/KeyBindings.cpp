/*
 * Keeps the player's key choices in the preference store and copies them into the rig's key fields
 * and the input's walk axes. The table in actions() drives reading, binding, resetting and
 * applying. keyFor is the common way to read a choice and falls back to the standard key when the
 * stored one is not bindable. bind and reset change only the store, so apply has to run afterwards
 * for the controls to follow.
 */
#include "weapons/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "platform/input/Input.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"

namespace game {

using namespace platform;

namespace {

// A stored key longer than any of the Input's names is not one of them.
constexpr size_t kLongestKeyName = 32;

// Any name not listed here ends at the jump key, so a new action that is not a walk key needs its
// own line, or apply would write its key over the jump key.
std::string& rigField(FirstPersonInput& rig, std::string_view prefKey) {
    if (prefKey == "KeyFire") return rig.fireKey;
    if (prefKey == "KeyScope") return rig.zoomKey;
    if (prefKey == "KeyZoom") return rig.altZoomKey;
    if (prefKey == "KeyReload") return rig.reloadKey;
    if (prefKey == "KeyGrenade") return rig.grenadeKey;
    if (prefKey == "KeyHoldBreath") return rig.holdBreathKey;
    if (prefKey == "KeyNextWeapon") return rig.nextWeaponKey;
    return rig.jumpKey;
}

bool isWalkKey(std::string_view prefKey) { return prefKey.starts_with("KeyWalk"); }

}  // namespace

// The list is built once and lives for the whole run, so the pointers find returns stay valid and
// bind can tell entries apart by address.
const std::vector<KeyAction>& KeyBindings::actions() {
    static const std::vector<KeyAction> list = {
        {"KeyFire", "Fire", "mouse 0"},
        {"KeyScope", "Scope", "mouse 1"},
        {"KeyReload", "Reload", "r"},
        {"KeyGrenade", "Grenade", "g"},
        {"KeyHoldBreath", "Hold breath", "left shift"},
        {"KeyNextWeapon", "Next weapon", "q"},
        {"KeyZoom", "Scope (key)", "z"},
        {"KeyJump", "Jump", "space"},
        {"KeyWalkForward", "Walk forward", "w"},
        {"KeyWalkBack", "Walk back", "s"},
        {"KeyWalkLeft", "Step left", "a"},
        {"KeyWalkRight", "Step right", "d"},
    };
    return list;
}

const KeyAction* KeyBindings::find(std::string_view prefKey) {
    for (const KeyAction& a : actions())
        if (prefKey == a.prefKey) return &a;
    return nullptr;
}

bool KeyBindings::bindable(std::string_view key) {
    if (key.empty() || key.size() > kLongestKeyName) return false;
    // Besides the pause, full-screen and weapon keys: the aim-offset keys.
    for (const char* reserved : {"escape", "f11", "1", "2", "3", "4", "i", "j", "k", "l"})
        if (key == reserved) return false;
    return true;
}

std::string KeyBindings::keyFor(const PrefStore& prefs, const KeyAction& action) {
    std::string key = prefs.getString(action.prefKey, action.standard);
    return bindable(key) ? key : std::string(action.standard);
}

bool KeyBindings::bind(PrefStore& prefs, const KeyAction& action, const std::string& key) {
    if (!bindable(key)) return false;
    // Read before anything is written, because an action that already uses the new key receives
    // this one in exchange. With the standard keys, binding Fire to "r" moves Reload to "mouse 0".
    const std::string previous = keyFor(prefs, action);
    for (const KeyAction& other : actions())
        if (&other != &action && keyFor(prefs, other) == key) prefs.setString(other.prefKey, previous);
    prefs.setString(action.prefKey, key);
    return true;
}

void KeyBindings::reset(PrefStore& prefs) {
    // Removing the entries is enough, since keyFor then supplies the standard keys.
    for (const KeyAction& a : actions()) prefs.deleteKey(a.prefKey);
}

void KeyBindings::apply(const PrefStore& prefs, FirstPersonInput& rig, Input* input) {
    for (const KeyAction& a : actions())
        if (!isWalkKey(a.prefKey)) {
            std::string key = keyFor(prefs, a);
            std::string& field = rigField(rig, a.prefKey);
            if (field != key) field = std::move(key);
        }
    // Without an Input only the rig's fields are updated.
    if (!input) return;
    auto walk = [&](const char* axisName, const char* negative, const char* negativeArrow, const char* positive,
                    const char* positiveArrow) {
        const AxisBinding* now = input->bindings().axis(axisName);
        // Starts from a copy of the existing axis, so its settings other than name, source and
        // keys are kept.
        AxisBinding axis = now ? *now : AxisBinding{};
        axis.name = axisName;
        axis.source = AxisBinding::Source::Keys;
        // The arrow key stays beside the chosen key in each direction. find is dereferenced
        // unchecked, so the names passed to walk must be in actions().
        std::vector<std::string> neg{keyFor(prefs, *find(negative)), negativeArrow};
        std::vector<std::string> pos{keyFor(prefs, *find(positive)), positiveArrow};
        if (now && now->negativeKeys == neg && now->positiveKeys == pos) return;
        axis.negativeKeys = std::move(neg);
        axis.positiveKeys = std::move(pos);
        input->bindings().setAxis(std::move(axis));
    };
    walk("Horizontal", "KeyWalkLeft", "left", "KeyWalkRight", "right");
    walk("Vertical", "KeyWalkBack", "down", "KeyWalkForward", "up");
}

std::string KeyBindings::displayName(std::string_view key) {
    if (key == "mouse 0") return "Left Click";
    if (key == "mouse 1") return "Right Click";
    if (key == "mouse 2") return "Middle Click";
    std::string name(key);
    bool wordStart = true;
    // Raises the first letter of each word: "left shift" becomes "Left Shift" and "r" becomes "R".
    for (char& c : name) {
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == ' ';
    }
    return name;
}

}  // namespace game
