#include "app/Run.h"

#include <cstdio>

#include "app/DataDir.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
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
    // A headless run (or any run the bot played) closes with what happened.
    if (options.headless || options.autoplay)
        if (auto* stats = engine.findSystem<bot::PlayStats>()) std::printf("%s\n", stats->summaryLine().c_str());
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
    int rc = platform::runWindow(engine, w);
    return rc != 0 ? rc : finish(options, engine);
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
    engine.runFrames(frames, 1.f / options.fps);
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
    engine.addSystem<bot::PlayStats>(engine);
    if (options.autoplay) engine.addSystem<bot::LevelBot>(engine);
    return wantsWindow(options) ? runWindowed(options, engine) : runHeadless(options, engine);
}

}  // namespace

int run(const Options& options) {
    if (options.quiet) platform::Log::setConsoleEnabled(false);
    if (options.validate) return validateContent(findContentDir(*options.validate));
    return play(options);
}

}  // namespace app
