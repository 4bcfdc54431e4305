#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <thread>

#include "app/DataDir.h"
#include "app/bot/LevelBot.h"
#include "app/bot/PlayStats.h"
#include "app/GameSetup.h"
#include "app/PauseKey.h"
#include "app/SaveAtExit.h"
#include "app/ShutdownSignals.h"
#include "app/StderrCapture.h"
#include "app/StateHash.h"
#include "app/Validate.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "missions/GamePlay.h"
#include "platform/audio/openal/OpenAlBackend.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/PadInput.h"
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
    std::unique_ptr<platform::AudioBackend> backend;
    {
        StderrCapture probing;  // a missing device is one line below, not a screenful
        backend = platform::openOpenAlBackend(error);
    }
    if (!backend) platform::Log::warning("no sound device (" + error + "); playing silently");
    return backend;
}

// The progress goes to disk first, whatever else fails afterwards. A run
// whose progress could not be saved ends non-zero when headless, so a
// script or test never takes it for a good one.
int finish(const Options& options, platform::Engine& engine, int rc) {
    bool saved = saveProgressAtExit(engine.prefs());
    // A headless run (or any run the bot played) closes with what happened.
    if (options.headless || options.autoplay)
        if (auto* stats = engine.findSystem<bot::PlayStats>()) std::printf("%s\n", stats->summaryLine().c_str());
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

// What a recording made now is made under, for its replay.
platform::RecordingInfo recordingInfo(const Options& options, platform::Engine& engine) {
    platform::RecordingInfo info;
    info.seed = options.seed;
    info.fps = options.fps;
    info.scene = engine.activeSceneName();
    if (auto* content = engine.findSystem<platform::ContentSystem>()) info.version = content->settings().version;
    return info;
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
    w.recordingInfo = recordingInfo(options, engine);
    // A script given as input plays through the window as a recording does
    // (a screenshot run drawn from scripted taps).
    w.replay = !options.replay.empty() ? options.replay : options.input;
    w.onEscape = [&engine] { togglePause(engine); };
    return finish(options, engine, platform::runWindow(engine, w));
}

int runHeadless(const Options& options, platform::Engine& engine, std::optional<platform::InputScript> script) {
    int replayFrames = 0;
    if (script) {
        if (!options.replay.empty()) replayFrames = recordedFrames(*script);
        engine.addSystem<platform::ScriptedInput>(engine, std::move(*script));
    }
    // Escape pauses the level here too, so a recording replays as it played.
    engine.addSystem<platform::EscapeHook>(engine, [&engine] { togglePause(engine); });
    auto& input = engine.system<platform::Input>();
    auto* pad = engine.findSystem<platform::PadInput>();
    if (!options.record.empty()) {
        input.setRecording(true);
        if (pad) pad->setRecording(true);
    }
    const int frames = framesToRun(options, replayFrames);
    const float frameTime = 1.f / options.fps;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames && !quitRequested(engine); ++frame) {
        engine.step(frameTime);
        if (options.realTime)
            std::this_thread::sleep_until(start + std::chrono::duration<double>((frame + 1) * double(frameTime)));
    }
    int rc = 0;
    if (!options.record.empty()) {
        platform::InputScript recording = platform::InputScript::fromRecording(
            input.recorded(), pad ? pad->recorded() : std::vector<platform::RecordedPadEvent>{});
        recording.recording = recordingInfo(options, engine);
        std::string error;
        if (!recording.save(options.record, error)) {
            std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
            rc = 1;
        }
    }
    return finish(options, engine, rc);
}

// The program's own word, said even when the game's log is off.
void sayAboutReplay(const std::string& line) { std::fprintf(stderr, "sniperpost: replay: %s\n", line.c_str()); }

std::string rateText(float fps) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(fps));
    return text;
}

// A replay runs under what its recording was made under; where the command
// line says otherwise, it says so and follows the recording.
void followTheRecording(const platform::RecordingInfo& recorded, Options& options) {
    if (recorded.seed && *recorded.seed != options.seed) {
        sayAboutReplay("recorded with seed " + std::to_string(*recorded.seed) + ", not " +
                               std::to_string(options.seed) + "; using the recorded one");
        options.seed = *recorded.seed;
    }
    if (recorded.fps && *recorded.fps != options.fps) {
        sayAboutReplay("recorded at " + rateText(*recorded.fps) + " frames per second, not " +
                               rateText(options.fps) + "; using the recorded rate");
        options.fps = *recorded.fps;
    }
    if (recorded.scene && !recorded.scene->empty() && *recorded.scene != options.scene) {
        if (!options.scene.empty())
            sayAboutReplay("recorded in scene \"" + *recorded.scene + "\", not \"" + options.scene +
                                   "\"; using the recorded one");
        options.scene = *recorded.scene;
    }
}

void compareVersions(const platform::RecordingInfo& recorded, platform::Engine& engine) {
    auto* content = engine.findSystem<platform::ContentSystem>();
    if (!recorded.version || !content || *recorded.version == content->settings().version) return;
    sayAboutReplay("recorded with version " + *recorded.version + " of the game, this is " +
                           content->settings().version + "; it may play out differently");
}

int play(const Options& given) {
    // Each log line is out as it happens, also into a pipe: a killed run
    // leaves a complete log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // A file size limit makes a save fail with a reason instead of killing
    // the game before it can say so.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options = given;
    std::string error;
    // The script is read before anything starts: a replay decides the seed
    // and the scene. The window reads its replay itself.
    std::optional<platform::InputScript> script;
    std::string scriptFile = !options.replay.empty() ? options.replay : options.input;
    if (!scriptFile.empty()) {
        script = platform::InputScript::load(scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
            return 2;
        }
        if (!options.replay.empty()) followTheRecording(script->recording, options);
    }
    // Before the engine starts any thread, so they all leave the signals to
    // the game thread.
    ShutdownSignals signals;
    platform::EngineConfig config;
    config.seed = options.seed;
    config.screen = {options.width, options.height};
    platform::Engine engine(config);
    // Opening the store first finds a bad one before any scene runs.
    engine.setPrefs(platform::PrefStore::open(dataFolder(options.dataDir) / "prefs.db"));

    SystemsConfig systems;
    systems.contentDir = findContentDir(options.contentDir);
    systems.audio = soundFor(options);
    systems.startBrowser = !options.headless;
    if (!addGameSystems(engine, std::move(systems), error)) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 1;
    }
    if (script && !options.replay.empty()) compareVersions(script->recording, engine);
    addAutosave(engine);
    engine.addSystem<ShutdownOnSignal>(engine, signals);
    if (!startFirstScene(engine, options.scene)) return 1;
    engine.addSystem<bot::PlayStats>(engine);
    if (options.autoplay) engine.addSystem<bot::LevelBot>(engine);
    if (wantsWindow(options)) return runWindowed(options, engine);
    return runHeadless(options, engine, std::move(script));
}

// The terminal shows what needs the player's eye (warnings and errors, on
// standard error); the game's own lines go to the log file in the data
// folder, and to the terminal too with --verbose. --quiet keeps the errors.
void routeTheLog(const Options& options) {
    using platform::LogLevel;
    platform::Log::setConsoleLevel(options.verbose ? LogLevel::Info : options.quiet ? LogLevel::Error
                                                                                    : LogLevel::Warning);
    if (options.validate) return;
    std::error_code ignored;
    const auto folder = dataFolder(options.dataDir);
    std::filesystem::create_directories(folder, ignored);
    const auto file = folder / "sniperpost.log";
    // A fresh file per run: it holds the last run, for a bug report.
    std::filesystem::remove(file, ignored);
    if (!platform::Log::setFile(file.string()))
        platform::Log::warning("the log file " + file.string() + " cannot be written; the log goes nowhere");
}

}  // namespace

int run(const Options& options) {
    routeTheLog(options);
    if (options.validate) return validateContent(findContentDir(*options.validate));
    return play(options);
}

}  // namespace app
