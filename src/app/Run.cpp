#include "app/Run.h"

#include <algorithm>
#include <cstdio>

#include "app/DataDir.h"
#include "app/GameSetup.h"
#include "app/StateHash.h"
#include "app/Validate.h"
#include "platform/audio/openal/OpenAlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/sdl/Window.h"

namespace app {
namespace {

// The window draws; headless runs step a fixed frame time without it. A
// screenshot needs the window's renderer, off-screen when headless.
bool wantsWindow(const Options& o) { return !o.headless || !o.screenshot.empty(); }

std::unique_ptr<platform::AudioBackend> soundFor(const Options& o) {
    if (o.headless) return nullptr;  // records what would be played
    std::string error;
    auto backend = platform::openOpenAlBackend(error);
    if (!backend) platform::Log::warning("no sound device (" + error + "); playing silently");
    return backend;
}

int finish(const Options& options, platform::Engine& engine) {
    engine.prefs().save();
    if (options.stateHash) std::printf("state hash: %s\n", hexHash(stateHash(engine)).c_str());
    return 0;
}

// Escape opens the pause of the level, when the level has one.
void pauseTheLevel(platform::Engine& engine) {
    for (platform::SceneObject* o : engine.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && c->type().operations.find("PauseGame")) {
                c->callOperation("PauseGame");
                return;
            }
    }
}

// A replay runs the frames it recorded: up to its last event.
int recordedFrames(const platform::InputScript& script) {
    uint64_t last = 0;
    for (const auto& e : script.events) last = std::max(last, e.frame);
    return static_cast<int>(std::min<uint64_t>(last, 100000000));
}

int replayLength(const Options& options) {
    if (options.replay.empty() || options.frames >= 0) return 0;
    std::string error;
    auto script = platform::InputScript::load(options.replay, error);
    return script ? recordedFrames(*script) : 0;  // the window reports a bad file itself
}

int runWindowed(const Options& options, platform::Engine& engine) {
    platform::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.fps = options.fps;
    w.frames = framesToRun(options, replayLength(options));
    w.hidden = options.headless;
    w.screenshot = options.screenshot;
    w.record = options.record;
    w.replay = options.replay;
    w.onEscape = [&engine] { pauseTheLevel(engine); };
    int rc = platform::runWindow(engine, w);
    return rc != 0 ? rc : finish(options, engine);
}

int runHeadless(const Options& options, platform::Engine& engine) {
    std::string error;
    std::string scriptFile = !options.replay.empty() ? options.replay : options.input;
    int replayFrames = 0;
    if (!scriptFile.empty()) {
        auto script = platform::InputScript::load(scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
            return 2;
        }
        if (!options.replay.empty()) replayFrames = recordedFrames(*script);
        engine.addSystem<platform::ScriptedInput>(engine, std::move(*script));
    }
    // Escape pauses the level here too, so a recording replays as it played.
    engine.addSystem<platform::EscapeHook>(engine, [&engine] { pauseTheLevel(engine); });
    auto& input = engine.system<platform::Input>();
    if (!options.record.empty()) input.setRecording(true);
    engine.runFrames(framesToRun(options, replayFrames), 1.f / options.fps);
    if (!options.record.empty() &&
        !platform::InputScript::fromRecording(input.recorded()).save(options.record, error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 1;
    }
    return finish(options, engine);
}

int play(const Options& options) {
    platform::EngineConfig config;
    config.seed = options.seed;
    config.screen = {options.width, options.height};
    platform::Engine engine(config);
    // Opening the store first finds a bad one before any scene runs.
    engine.setPrefs(platform::PrefStore::open(dataFolder(options.dataDir) / "prefs.db"));

    std::string error;
    SystemsConfig systems;
    systems.contentDir = findContentDir(options.contentDir);
    systems.audio = soundFor(options);
    systems.startBrowser = !options.headless;
    if (!addGameSystems(engine, std::move(systems), error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 1;
    }
    if (!startFirstScene(engine, options.scene)) return 1;
    return wantsWindow(options) ? runWindowed(options, engine) : runHeadless(options, engine);
}

}  // namespace

int run(const Options& options) {
    if (options.quiet) platform::Log::setConsoleEnabled(false);
    if (options.validate) return validateContent(findContentDir(*options.validate));
    return play(options);
}

}  // namespace app
