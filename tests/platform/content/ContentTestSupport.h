// Helpers shared by the content tests: the fixture folder and scenes held
// in memory.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/content/ContentSystem.h"
#include "platform/content/fixtures/Probes.h"

namespace contenttest {

inline std::filesystem::path fixtureDir() {
    return std::filesystem::path(SNIPER_SOURCE_DIR) / "tests/platform/content/fixtures/content";
}

inline std::filesystem::path projectContentDir() { return std::filesystem::path(SNIPER_SOURCE_DIR) / "content"; }

// The fixture's templates, art and sound, plus the given files.
inline std::shared_ptr<platform::MemoryFiles> filesWith(const std::map<std::string, std::string>& extra) {
    auto files = std::make_shared<platform::MemoryFiles>();
    platform::DirectoryFiles fixture(fixtureDir());
    for (const char* folder : {"templates", "art", "sound"})
        for (const auto& path : fixture.list(folder)) files->put(path, *fixture.read(path));
    for (const auto& [path, text] : extra) files->put(path, text);
    return files;
}

// Prepares "scenes/Test.json" (or `path`) from memory; the error is empty on success.
struct Prepared {
    bool ok = false;
    std::string error;
};

inline Prepared prepare(const std::map<std::string, std::string>& files, const std::string& path = "scenes/Test.json") {
    probes::registerProbes();
    platform::ContentSystem content(filesWith(files));
    Prepared out;
    out.ok = static_cast<bool>(content.sceneEntry(path)(out.error));
    return out;
}

}  // namespace contenttest
