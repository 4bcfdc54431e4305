#pragma once

#include <filesystem>
#include <string>

namespace app {

// The folder of the player's saved data: DIR when given, else
// $XDG_DATA_HOME/sniperpost, else ~/.local/share/sniperpost.
std::filesystem::path dataFolder(const std::string& overrideDir);

}  // namespace app
