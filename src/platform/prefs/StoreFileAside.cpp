/*
 * Renames a store file, together with its SQLite companions, to a time-stamped name that is not in
 * use. The name is chosen first, then the main file moves, and the companions follow only once
 * that has worked, so a failed first rename leaves the set together under its old name.
 */
#include "platform/prefs/StoreFileAside.h"

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace platform {
namespace {

// SQLite's companions of a database file. A log left beside a fresh store
// would be replayed into it, so they move together with the file.
constexpr std::array<const char*, 2> kCompanionSuffixes{"-wal", "-shm"};

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    // Appends to the file name itself, as in "prefs.db-wal"; the / operator would add a path
    // component instead.
    result += suffix;
    return result;
}

std::string localTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

bool nameIsTaken(const std::filesystem::path& candidate) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken. This matters
    // because a rename replaces an existing target file.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(candidate, suffix), ec))) return true;
    return false;
}

std::filesystem::path unusedAsideName(const std::filesystem::path& file) {
    const std::string base = ".corrupt-" + localTimestamp();
    std::filesystem::path candidate = withSuffix(file, base);
    // Two moves within one second share a timestamp; the later one gets "-2".
    for (int attempt = 2; nameIsTaken(candidate); ++attempt)
        candidate = withSuffix(file, base + "-" + std::to_string(attempt));
    return candidate;
}

}  // namespace

std::optional<std::filesystem::path> moveStoreFileAside(const std::filesystem::path& file) {
    std::filesystem::path aside = unusedAsideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::path companion = withSuffix(file, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
        std::filesystem::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) std::filesystem::remove(companion, ec);  // never leave it beside the fresh store
    }
    // The main file has moved by now, so its new name is returned even if a companion could not
    // follow.
    return aside;
}

}  // namespace platform
