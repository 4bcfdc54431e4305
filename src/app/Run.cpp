#include "app/Run.h"

#include <cstdio>

#include "app/DataDir.h"
#include "app/GameSetup.h"
#include "app/StateHash.h"
#include "app/Validate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefStore.h"

namespace app {

static int runHeadless(const Options& options) {
    platform::EngineConfig config;
    config.seed = options.seed;
    config.screen = {options.width, options.height};
    platform::Engine engine(config);
    // Opening the store first finds a bad one before any scene runs.
    engine.setPrefs(platform::PrefStore::open(dataFolder(options.dataDir) / "prefs.db"));

    std::string error;
    SystemsConfig systems;
    systems.contentDir = findContentDir(options.contentDir);
    if (!addGameSystems(engine, std::move(systems), error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 1;
    }
    std::string scriptFile = !options.replay.empty() ? options.replay : options.input;
    if (!scriptFile.empty()) {
        auto script = platform::InputScript::load(scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
            return 2;
        }
        engine.addSystem<platform::ScriptedInput>(engine, std::move(*script));
    }
    auto& input = engine.system<platform::Input>();
    if (!options.record.empty()) input.setRecording(true);
    if (!startFirstScene(engine, options.scene)) return 1;
    int frames = options.frames >= 0 ? options.frames : 600;
    engine.runFrames(frames, 1.f / options.fps);
    engine.prefs().save();
    if (!options.record.empty() &&
        !platform::InputScript::fromRecording(input.recorded()).save(options.record, error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 1;
    }
    if (options.stateHash) std::printf("state hash: %s\n", hexHash(stateHash(engine)).c_str());
    return 0;
}

int run(const Options& options) {
    if (options.quiet) platform::Log::setConsoleEnabled(false);
    if (options.validate) return validateContent(findContentDir(*options.validate));
    return runHeadless(options);
}

}  // namespace app
