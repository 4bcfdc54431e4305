// The game's content as an engine system: the content folder, its assets,
// its scene loader and the build settings, alive as long as the engine.
//
//   auto& content = engine.addSystem<ContentSystem>(contentDir, kinds);
//   std::string error;
//   if (!content.installBuild(engine, error)) { /* print error, exit 1 */ }
//   engine.startScene(0);
//
// Components reach it with engine().findSystem<ContentSystem>() (the build
// settings, assets by name).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/content/AssetLibrary.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"

namespace platform {

class ContentSystem : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Services; }
    ContentSystem(std::shared_ptr<const ContentFiles> files, AssetKinds kinds = AssetKinds::standard());
    explicit ContentSystem(const std::filesystem::path& dir, AssetKinds kinds = AssetKinds::standard());

    // Reads build.json: replaces the engine's scene list with its scenes (in
    // order, so a scene's index is its position) and keeps its settings.
    // False, with every problem in `error`, when build.json is unusable.
    bool installBuild(Engine& engine, std::string& error);
    // A scene-list entry that prepares the scene file at `path`. A pending
    // entry whose file does not exist yet fails with a plain reason.
    std::function<SceneBuild(std::string&)> sceneEntry(std::string path, bool pending = false);

    const BuildSettings& settings() const { return settings_; }
    // Replaces the settings as read (a test trying other addresses).
    void setSettings(BuildSettings settings) { settings_ = std::move(settings); }
    AssetLibrary& assets() { return *assets_; }
    SceneLoader& loader() { return *loader_; }
    const ContentFiles& files() const { return *files_; }

private:
    std::shared_ptr<const ContentFiles> files_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<SceneLoader> loader_;
    BuildSettings settings_;
};

}  // namespace platform
