// One input of the content fuzz target, shared with the regression test
// that replays every input the fuzzer ever crashed on.
//
// An input is a scene file, optionally followed by more files that replace
// or add to the game's own content, each after a line of its own:
//
//   <scene>
//   #file templates/Infantry.json
//   <template>
//   #file build.json
//   <build manifest>
//
// Only "build.json" and "templates/<name>.json" may be given that way. The
// game is assembled as the program does it (every component type and
// system), on the game's content with those files laid over it; the scene
// is prepared and, when it passes, started, run for two frames, copied and
// run once more.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace fuzzinput {

constexpr std::string_view kFileMarker = "\n#file ";
constexpr const char* kScenePath = "scenes/Fuzz.json";

// The game's content with some files laid over it.
class OverlayFiles : public platform::ContentFiles {
public:
    OverlayFiles(std::shared_ptr<const platform::ContentFiles> base, std::map<std::string, std::string> files)
        : base_(std::move(base)), files_(std::move(files)) {}
    std::optional<std::string> read(const std::string& path) const override {
        auto it = files_.find(path);
        return it != files_.end() ? std::optional<std::string>(it->second) : base_->read(path);
    }
    std::vector<std::string> list(const std::string& folder) const override {
        std::vector<std::string> out = base_->list(folder);
        for (const auto& [path, text] : files_)
            if (path.rfind(folder + "/", 0) == 0 && std::find(out.begin(), out.end(), path) == out.end())
                out.push_back(path);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::shared_ptr<const platform::ContentFiles> base_;
    std::map<std::string, std::string> files_;
};

// The content folder, read once into memory.
inline std::shared_ptr<const platform::ContentFiles> contentFiles(const std::filesystem::path& contentDir) {
    auto files = std::make_shared<platform::MemoryFiles>();
    platform::DirectoryFiles dir(contentDir);
    if (auto build = dir.read("build.json")) files->put("build.json", *build);
    for (const char* folder : {"scenes", "templates", "art", "sound", "clips", "skins", "materials"})
        for (const auto& path : dir.list(folder))
            if (auto text = dir.read(path)) files->put(path, *text);
    return files;
}

inline bool mayReplace(const std::string& path) {
    return path == "build.json" ||
           (path.rfind("templates/", 0) == 0 && path.ends_with(".json") && platform::isSafeContentPath(path));
}

// The input split into its files.
inline std::map<std::string, std::string> splitInput(std::string_view input) {
    std::map<std::string, std::string> files;
    size_t cut = input.find(kFileMarker);
    files[kScenePath] = std::string(input.substr(0, cut));
    while (cut != std::string_view::npos) {
        size_t nameStart = cut + kFileMarker.size();
        size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) break;
        std::string path(input.substr(nameStart, nameEnd - nameStart));
        cut = input.find(kFileMarker, nameEnd);
        std::string_view text = input.substr(nameEnd + 1, cut == std::string_view::npos ? cut : cut - nameEnd - 1);
        if (mayReplace(path)) files[path] = std::string(text);
    }
    return files;
}

inline void loadScene(const uint8_t* data, size_t size, const std::shared_ptr<const platform::ContentFiles>& base) {
    using namespace platform;
    LogCapture quiet;
    Engine::resetStatics();
    Engine engine;
    engine.setPrefs(PrefStore::inMemory());
    app::SystemsConfig systems;
    systems.files = std::make_shared<OverlayFiles>(
        base, splitInput(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::string error;
    if (!app::addGameSystems(engine, std::move(systems), error)) return;  // a broken build.json
    const int fuzzScene = engine.scenes().add("Fuzz", engine.system<ContentSystem>().sceneEntry(kScenePath));
    if (!engine.startScene(fuzzScene)) return;
    engine.runFrames(2);
    for (SceneObject* root : engine.rootObjects()) engine.spawn(*root);
    engine.runFrames(1);
}

}  // namespace fuzzinput
