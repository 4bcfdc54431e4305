/*
 * Checks a whole content tree and returns its problems as lines of text, empty if there are none.
 * The folder overload wraps the path and calls the other, which gathers everything in one
 * Problems: the scenes of the build manifest, other scenes in the folder, templates, then the
 * assets.
 */
#include "platform/content/Validate.h"

#include <unordered_set>

#include "platform/content/BuildSettings.h"
#include "platform/content/SceneLoader.h"

namespace platform {

std::vector<std::string> validateContent(const std::filesystem::path& dir, const AssetKinds& kinds,
                                         std::vector<std::string>* warnings) {
    std::error_code ec;
    // With the error code a failed lookup gives false instead of throwing. This early return
    // leaves warnings untouched.
    if (!std::filesystem::is_directory(dir, ec)) return {dir.string() + ": not a content folder"};
    return validateContent(std::make_shared<DirectoryFiles>(dir), kinds, warnings);
}

std::vector<std::string> validateContent(std::shared_ptr<const ContentFiles> files, const AssetKinds& kinds,
                                         std::vector<std::string>* warnings) {
    Problems problems;
    AssetLibrary assets(files, kinds);
    SceneLoader loader(files, assets);
    std::unordered_set<std::string> checked;

    // Without a readable manifest the folder passes below still run.
    if (auto manifest = readBuildManifest(*files, problems)) {
        for (const SceneListing& s : manifest->scenes) {
            if (!files->read(s.file)) {
                std::string why = files->whyUnreadable(s.file);
                // A pending scene may be missing, but not broken in another way.
                if (!s.pending || why != "missing file")
                    problems.add(files->display(s.file) + ": " + why + " (scene \"" + s.name + "\" of build.json)");
                continue;
            }
            // The insert succeeds once per path, so a scene also found in the folder is not
            // prepared twice.
            if (checked.insert(s.file).second) loader.prepare(s.file, problems);
        }
    }
    for (const std::string& path : files->list("scenes"))
        if (checked.insert(path).second) loader.prepare(path, problems);
    for (const std::string& path : files->list("templates")) {
        // "templates/door.json" becomes "door"; the cut below expects paths ending in .json.
        std::string stem = path.substr(path.find('/') + 1);
        stem.resize(stem.size() - 5);  // ".json"
        loader.checkTemplate(stem, problems);
    }
    assets.checkAll(problems);

    // A broken template is met by every scene that uses it: say it once.
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (const auto& line : problems.lines())
        if (seen.insert(line).second) lines.push_back(line);
    if (warnings) *warnings = problems.warnings();
    // Counts problems beyond the stored lines, not the repeats dropped above: 120 counted with 100
    // stored gives 20 more.
    if (problems.count() > problems.lines().size())
        lines.push_back("(" + std::to_string(problems.count() - problems.lines().size()) + " more problems)");
    return lines;
}

}  // namespace platform
