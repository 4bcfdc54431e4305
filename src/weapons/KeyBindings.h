// KeyBindings: which keyboard key or mouse button does what on the desktop.
// Each action keeps its key in the preference store under its own name
// ("KeyFire", "KeyReload", ...); an unset or unusable entry means the
// standard key. Key names are the Input's ("r", "left shift", "mouse 0").
//
// Escape (the pause key), F11 (the window's full screen), 1-4 (the weapon
// keys) and I J K L (the aim-offset keys) cannot be taken. Binding a key another action holds swaps
// the two, so no key ever does two things and no action is left without one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FirstPersonInput;
class Input;
class PrefStore;
}  // namespace platform

namespace game {

struct KeyAction {
    const char* prefKey;   // where the store keeps the key
    const char* label;     // what the settings page calls the action
    const char* standard;  // the key before the player changes it
};

class KeyBindings {
public:
    // Fire, scope, reload, grenade, hold breath, next weapon, zoom key,
    // jump, and the four walking directions, in the order the page lists them.
    static const std::vector<KeyAction>& actions();
    static const KeyAction* find(std::string_view prefKey);

    // The key the action has now.
    static std::string keyFor(const platform::PrefStore& prefs, const KeyAction& action);
    // Whether a key may be bound at all.
    static bool bindable(std::string_view key);
    // Gives the action `key` (swapping with the action that held it).
    // Returns false, changing nothing, for a key that cannot be bound.
    static bool bind(platform::PrefStore& prefs, const KeyAction& action, const std::string& key);
    // Every action back to its standard key.
    static void reset(platform::PrefStore& prefs);

    // Puts the stored keys on the rig's keyboard-and-mouse input and the
    // walking axes of the Input (the arrow keys keep walking as well).
    static void apply(const platform::PrefStore& prefs, platform::FirstPersonInput& rig, platform::Input* input);

    // "left shift" -> "Left Shift", "mouse 0" -> "Left Click", "r" -> "R".
    static std::string displayName(std::string_view key);
};

}  // namespace game
