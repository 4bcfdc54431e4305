/*
 * Builds a playable engine in two steps: addGameSystems registers the component types and adds the
 * systems, then startFirstScene picks the scene to open. Content is installed before the standard
 * systems because the browser's list of allowed hosts is read from the build settings that the
 * content carries. Both steps report failure by returning false, the first with a reason in
 * `error`. The asset kinds are handed to the content system when it is created.
 */
#include "app/GameSetup.h"

#include <charconv>
#include <cstdlib>
#include <unistd.h>

#include "damage/Register.h"
#include "enemies/Register.h"
#include "foundation/Register.h"
#include "frontend/Register.h"
#include "missions/Register.h"
#include "weapons/PadRigInput.h"
#include "weapons/Register.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioBackend.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiStyle.h"
#include "platform/render/Material.h"
#include "platform/setup/StandardSystems.h"

namespace app {

void registerAllComponents() {
    auto& r = platform::ComponentRegistry::instance();
    platform::registerEngineComponents(r);
    game::registerFoundation(r);
    game::registerWeapons(r);
    game::registerDamage(r);
    game::registerEnemies(r);
    game::registerMissions(r);
    game::registerFrontend(r);
}

platform::AssetKinds gameAssetKinds() {
    platform::AssetKinds kinds = platform::AssetKinds::standard();
    kinds.add<platform::AnimationClip>("clip", "clips");
    kinds.add<platform::GUISkin>("skin", "skins");
    kinds.add<platform::Material>("material", "materials");
    return kinds;
}

std::filesystem::path findContentDir(const std::string& overrideDir) {
    namespace fs = std::filesystem;
    // An explicit folder is returned unchecked, so a wrong one shows up only when the content is
    // installed.
    if (!overrideDir.empty()) return overrideDir;
    std::error_code ec;
    // The error_code overloads keep a missing link from throwing; the search then falls through to
    // the path fixed at build time.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // installed next to the program, or build/<preset>/src/sniperpost in the tree
        for (fs::path p : {exe.parent_path() / "content", exe.parent_path() / ".." / ".." / ".." / "content"})
            if (fs::exists(p / "build.json", ec)) return fs::weakly_canonical(p, ec);
    }
    return fs::path(SNIPER_CONTENT_DIR);
}

// "https://host:port/path" -> "host"
static std::string hostOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    auto start = scheme + 3;
    auto end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The browser opens only the sites the build names.
static platform::ServiceSettings serviceSettings(const platform::BuildSettings& build, bool startBrowser) {
    platform::ServiceSettings s;
    s.browser.startOpener = startBrowser;
    for (const std::string& url : {build.web.storeBase, build.web.privacyPolicy, build.web.sharePrefix})
        if (auto host = hostOf(url); !host.empty()) s.browser.allowedHosts.push_back(host);
    return s;
}

bool addGameSystems(platform::Engine& engine, SystemsConfig config, std::string& error) {
    // The registry is one shared instance, so a second engine in the same process runs this again;
    // registering has to stay repeatable.
    registerAllComponents();
    // The services open only the sites the content's build names, so the
    // content comes first; the phases put every system in its frame place.
    auto& content = config.files ? engine.addSystem<platform::ContentSystem>(config.files, gameAssetKinds())
                                 : engine.addSystem<platform::ContentSystem>(config.contentDir, gameAssetKinds());
    // On failure the content system is already in the engine but the standard systems are not, so
    // the engine is only partly assembled.
    if (!content.installBuild(engine, error)) return false;
    platform::StandardSystemsConfig standard;
    standard.audio = std::move(config.audio);
    standard.services = serviceSettings(content.settings(), config.startBrowser);
    platform::addStandardSystems(engine, std::move(standard));
    engine.addSystem<game::PadRigInput>(engine);
    return true;
}

// "0 Logo, 1 Menu, ..." for a player who named a scene the list lacks.
static std::string sceneListing(const platform::SceneList& scenes) {
    std::string out;
    for (int i = 0; i < scenes.size(); ++i) out += (i ? ", " : "") + std::to_string(i) + " " + scenes.at(i)->name;
    return out;
}

bool startFirstScene(platform::Engine& engine, const std::string& scene) {
    if (scene.empty()) {
        if (engine.startScene(0)) return true;
        // While the front-end scenes are still being authored, the range is
        // the playable scene.
        platform::Log::warning("starting the range instead");
        return engine.startScene("Range");
    }
    int index = 0;
    auto r = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // The whole text must be a number to count as an index: "2" is one, while "2nd" is looked up
    // as a name. A number too large for int also falls back to a name lookup.
    const bool byIndex = r.ec == std::errc() && r.ptr == scene.data() + scene.size();
    if (byIndex ? engine.startScene(index) : engine.startScene(scene)) return true;
    // The list is printed only when the scene is not in it; a listed scene that fails to start
    // just returns false.
    if (byIndex ? engine.scenes().at(index) == nullptr : engine.scenes().indexOf(scene) < 0)
        platform::Log::error("the scenes are: " + sceneListing(engine.scenes()));
    return false;
}

}  // namespace app
