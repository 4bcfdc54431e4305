// Moving a damaged store file out of the way, so the game can start afresh
// without destroying what may still be recovered by hand.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Renames `file` (and its SQLite log files) to "<file>.corrupt-YYYYmmdd-HHMMSS",
// adding "-2", "-3"... when that name is taken. Returns the new name, or
// nullopt when the file could not be renamed.
std::optional<std::filesystem::path> moveStoreFileAside(const std::filesystem::path& file);

}  // namespace platform
