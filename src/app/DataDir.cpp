/*
 * Picks the save folder as the first candidate that is not empty, so a variable set to an empty
 * string counts as unset; it does not create the folder.
 */
#include "app/DataDir.h"

#include <cstdlib>

namespace app {

std::filesystem::path dataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "sniperpost";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "sniperpost";
    // With neither variable usable, the folder depends on where the program is started.
    return std::filesystem::current_path() / "sniperpost-data";
}

}  // namespace app
