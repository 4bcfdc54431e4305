#include "app/Run.h"

#include <cstdio>

#include "app/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace app {

int run(const Options& options) {
    if (options.quiet) platform::Log::setConsoleEnabled(false);
    platform::EngineConfig config;
    config.seed = options.seed;
    config.screen = {options.width, options.height};
    platform::Engine engine(config);
    // Opening the store first finds a bad one before any scene runs.
    engine.setPrefs(platform::PrefStore::open(dataFolder(options.dataDir) / "prefs.db"));

    engine.scenes().add("Empty", [](std::string&) { return platform::SceneBuild([](platform::Engine&) {}); });
    if (!engine.startScene(0)) return 1;
    int frames = options.frames >= 0 ? options.frames : 600;
    engine.runFrames(frames, 1.f / options.fps);
    engine.prefs().save();
    return 0;
}

}  // namespace app
