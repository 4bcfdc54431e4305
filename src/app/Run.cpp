#include "app/Run.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/DataDir.h"
#include "app/GameSetup.h"
#include "app/SaveAtExit.h"
#include "app/ShutdownSignals.h"
#include "app/StateHash.h"
#include "app/Validate.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "missions/GamePlay.h"
#include "platform/audio/openal/OpenAlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsAutosave.h"
#include "platform/services/Services.h"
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

// The progress goes to disk first, whatever else fails afterwards. A run
// whose progress could not be saved ends non-zero when headless, so a
// script or test never takes it for a good one.
int finish(const Options& options, platform::Engine& engine, int rc) {
    bool saved = saveProgressAtExit(engine.prefs());
    if (options.stateHash) std::printf("state hash: %s\n", hexHash(stateHash(engine)).c_str());
    if (!saved && options.headless && rc == 0) return 1;
    return rc;
}

bool quitRequested(platform::Engine& engine) {
    auto* services = engine.findSystem<platform::Services>();
    return services != nullptr && services->app().quitRequested();
}

// The moments the progress must reach the disk at once besides the ones the
// engine sees (scene loads, time scale 0): the game's own pause flags.
void addAutosave(platform::Engine& engine) {
    auto& autosave = engine.addSystem<platform::PrefsAutosave>(engine);
    autosave.addPauseSignal([] { return game::PauseStaticVar::isPaused; });
    autosave.addPauseSignal([] { return game::GamePlay::isPause; });
    autosave.addPauseSignal([] { return game::HitCounter::isClearOrOver; });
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

int runWindowed(const Options& options, platform::Engine& engine) {
    platform::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.fps = options.fps;
    w.frames = options.frames;
    w.hidden = options.headless;
    w.screenshot = options.screenshot;
    w.record = options.record;
    w.replay = options.replay;
    w.onEscape = [&engine] { pauseTheLevel(engine); };
    return finish(options, engine, platform::runWindow(engine, w));
}

int runHeadless(const Options& options, platform::Engine& engine) {
    std::string error;
    std::string scriptFile = !options.replay.empty() ? options.replay : options.input;
    if (!scriptFile.empty()) {
        auto script = platform::InputScript::load(scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
            return 2;
        }
        engine.addSystem<platform::ScriptedInput>(engine, std::move(*script));
    }
    // Escape pauses the level here too, so a recording replays as it played.
    engine.addSystem<platform::EscapeHook>(engine, [&engine] { pauseTheLevel(engine); });
    auto& input = engine.system<platform::Input>();
    if (!options.record.empty()) input.setRecording(true);
    int frames = options.frames >= 0 ? options.frames : 600;
    const float frameTime = 1.f / options.fps;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames && !quitRequested(engine); ++frame) {
        engine.step(frameTime);
        if (options.realTime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>((frame + 1) * double(frameTime)));
    }
    int rc = 0;
    if (!options.record.empty() &&
        !platform::InputScript::fromRecording(input.recorded()).save(options.record, error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        rc = 1;
    }
    return finish(options, engine, rc);
}

int play(const Options& options) {
    // Each log line is out as it happens, also into a pipe: a killed run
    // leaves a complete log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A file size limit makes a save fail with a reason instead of killing
    // the game before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the engine starts any thread, so they all leave the signals to
    // the game thread.
    ShutdownSignals signals;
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
    addAutosave(engine);
    engine.addSystem<ShutdownOnSignal>(engine, signals);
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
