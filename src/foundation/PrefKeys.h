// The preference keys the game stores, and the flag convention.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class PrefStore;
}

namespace game::keys {

inline constexpr const char* CoinsTotal = "CoinsTotal";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* bestScore = "bestScore";
inline constexpr const char* TotalScore = "TotalScore";
inline constexpr const char* level2cleared = "level2cleared";
inline constexpr const char* Player1 = "Player1";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Music = "Music";
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* MusicOn = "MusicOn";
inline constexpr const char* XSens = "XSens";
inline constexpr const char* YSens = "YSens";
inline constexpr const char* location = "location";

// A flag is set only when its text is exactly "true".
bool readFlag(const platform::PrefStore& prefs, std::string_view key);
void writeFlag(platform::PrefStore& prefs, std::string_view key);

}  // namespace game::keys
