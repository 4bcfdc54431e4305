/*
 * Joins the content files, asset library and scene loader, and feeds the engine's scene list from
 * build.json. installBuild only registers entries; a scene file is read and prepared when its
 * entry is called, so its errors appear then.
 */
#include "platform/content/ContentSystem.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr size_t kLoggedProblems = 20;
}

ContentSystem::ContentSystem(std::shared_ptr<const ContentFiles> files, AssetKinds kinds)
    : files_(std::move(files)),
      assets_(std::make_unique<AssetLibrary>(files_, std::move(kinds))),
      loader_(std::make_unique<SceneLoader>(files_, *assets_)) {}

ContentSystem::ContentSystem(const std::filesystem::path& dir, AssetKinds kinds)
    : ContentSystem(std::make_shared<DirectoryFiles>(dir), std::move(kinds)) {}

bool ContentSystem::installBuild(Engine& engine, std::string& error) {
    Problems problems;
    std::optional<BuildManifest> manifest = readBuildManifest(*files_, problems);
    // Returns before anything is replaced, so a bad build.json leaves the current settings and
    // scene list as they were.
    if (!manifest) {
        error = problems.summary();
        return false;
    }
    settings_ = manifest->settings;
    SceneList& list = engine.scenes();
    list.clear();
    for (const SceneListing& s : manifest->scenes) list.add(s.name, sceneEntry(s.file, s.pending));
    return true;
}

std::function<SceneBuild(std::string&)> ContentSystem::sceneEntry(std::string path, bool pending) {
    // The entry captures this, so it must not be called after the ContentSystem is destroyed.
    return [this, path = std::move(path), pending](std::string& error) -> SceneBuild {
        // The mark matters only while the file gives nothing; once it can be read, a pending scene
        // loads like the others.
        if (pending && !files_->read(path)) {
            error = files_->display(path) + " is not authored yet (the scene is marked pending in build.json)";
            return {};
        }
        Problems problems;
        SceneBuild build = loader_->prepare(path, problems);
        // The log gets the first problems; --validate lists them all.
        if (!build) error = problems.summary(kLoggedProblems);
        // Warnings are logged even when the scene was prepared successfully.
        for (const std::string& warning : problems.warnings()) Log::warning(warning);
        return build;
    };
}

}  // namespace platform
