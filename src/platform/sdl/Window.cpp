/*
 * Runs an engine in an SDL window, from opening to exit code. runWindow() makes a WindowRun and
 * calls open(), loop() and finish() in that order; its destructor cleans up, also when open()
 * stops halfway. Each turn of the loop takes in events, follows the wishes of the app and
 * settings, and then steps, shows and paces one frame. Losing focus stops the stepping, while
 * events and app wishes are still followed. Live input reaches the engine only when no replay is
 * playing.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PadInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsAutosave.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/PngFile.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GameController.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"

namespace platform {

namespace {

// The player's full-screen choice in the preference store (0 or 1).
constexpr const char* kFullScreenKey = "FullScreen";

// One run of the window: opening, the frame loop, and what is left behind
// (screenshot, recording) when it ends.
class WindowRun {
public:
    WindowRun(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}
    ~WindowRun() { close(); }

    bool open();
    void loop();
    bool finish();

private:
    bool startReplay();
    void pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& e);
    void feed(const std::vector<InputEvent>& events);
    PadInput* padFeed() const;
    void setFocused(bool focused);
    void followAppControls();
    void followFullscreenSetting();
    void stepFrame();
    void pace(uint64_t frameStart);
    bool fixedStep() const;
    void close();

    Engine& engine_;
    WindowOptions options_;
    std::unique_ptr<GlContext> context_;
    // Declared after context_ and released before it, as its GL objects need the context.
    std::unique_ptr<gl::GlRenderBackend> backend_;
    // Owned by the engine, like input_, replay_ and pad_; null until open() has found or added it.
    Renderer* renderer_ = nullptr;
    Input* input_ = nullptr;
    ScriptedInput* replay_ = nullptr;
    SdlInput events_;
    PadInput* pad_ = nullptr;
    GameController controllers_;
    bool running_ = true;
    // Stays true in a run with a set number of frames, whatever the real focus is.
    bool focused_ = true;
    bool cursorLocked_ = false;
    int fullscreenWish_ = -1;  // the player's "FullScreen" as last followed; -1 unset
    int framesRun_ = 0;
    // Performance counter at the last step; 0 means no step yet.
    uint64_t lastTick_ = 0;
};

bool WindowRun::fixedStep() const {
    // In these runs each step lasts 1/fps however long it really took, so the game time depends
    // only on the number of frames: at 60 fps, 120 frames are two seconds.
    return options_.hidden || !options_.record.empty() || !options_.replay.empty() || !options_.screenshot.empty();
}

bool WindowRun::open() {
    ContextOptions c;
    c.title = options_.title;
    c.width = options_.width;
    c.height = options_.height;
    c.visible = !options_.hidden;
    // The player's choice from the settings, unless the command line asks.
    fullscreenWish_ = engine_.prefs().hasKey(kFullScreenKey) ? (engine_.prefs().getInt(kFullScreenKey) != 0) : -1;
    // With no stored choice the wish is -1, and only the option can ask for full screen. The
    // option does not alter the wish, so it is not mistaken for a change of the setting later.
    c.fullscreen = options_.fullscreen || fullscreenWish_ == 1;
    c.vsync = options_.vsync && !options_.hidden;
    std::string error;
    context_ = GlContext::open(c, error);
    if (!context_) {
        Log::error("the window cannot open: " + error);
        return false;
    }
    gl::GlBackendOptions g;
    g.samples = options_.samples;
    g.makeCurrent = [ctx = context_.get()] { ctx->makeCurrent(); };
    backend_ = gl::GlRenderBackend::create(g, error);
    if (!backend_) {
        Log::error("the window cannot draw: " + error);
        return false;
    }
    Log::info("window: " + gl::GlRenderBackend::describeContext() + ", SDL video driver " + context_->driver());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers only
    // A visible window may not get the size asked for, above all in full screen, so its real
    // pixels are read back. A hidden one keeps the requested size.
    engine_.screen() = options_.hidden ? Screen{options_.width, options_.height}
                                       : Screen{context_->width(), context_->height()};
    renderer_ = Renderer::of(engine_);
    if (!renderer_) renderer_ = &engine_.addSystem<Renderer>(engine_);
    renderer_->setBackend(backend_.get());

    input_ = engine_.findSystem<Input>();
    if (!input_) Log::warning("the window has no Input system to feed: input is ignored");
    if (input_ && options_.onEscape) {
        // An existing hook gets the new action, so a second run on the same engine does not add
        // another.
        if (auto* hook = engine_.findSystem<EscapeHook>()) hook->setAction(options_.onEscape);
        else engine_.addSystem<EscapeHook>(engine_, options_.onEscape);
    }
    if (input_ && !options_.record.empty()) input_->setRecording(true);
    pad_ = engine_.findSystem<PadInput>();
    if (pad_ && !options_.record.empty()) pad_->setRecording(true);
    // The result is not checked: without controllers the game still opens.
    if (pad_) controllers_.open(pad_);
    // The replay comes last because it needs input_, and its failure makes the whole opening fail.
    return options_.replay.empty() || startReplay();
}

bool WindowRun::startReplay() {
    // Refused here, while live play without an Input system only logs a warning.
    if (!input_) {
        Log::error("--replay needs the engine's Input system");
        return false;
    }
    std::string error;
    auto script = InputScript::load(options_.replay, error);
    if (!script) {
        Log::error("cannot replay: " + error);
        return false;
    }
    replay_ = &engine_.addSystem<ScriptedInput>(engine_, std::move(*script));
    return true;
}

void WindowRun::feed(const std::vector<InputEvent>& events) {
    // While a recording plays, it alone is the player.
    if (!input_ || (replay_ && !replay_->finished())) return;
    for (const InputEvent& e : events) input_->feed(e);
}

// The controllers' feed, none while a recording plays.
PadInput* WindowRun::padFeed() const { return replay_ && !replay_->finished() ? nullptr : pad_; }

void WindowRun::setFocused(bool focused) {
    // Losing focus and being minimised often come together; in an open-ended run the second finds
    // no change and stops here.
    if (focused == focused_ || options_.hidden) return;
    if (!focused) {
        // What is held must be let go now, since the real releases may go to another window and
        // never arrive here.
        feed(events_.releaseAll());
        controllers_.releaseAll(pad_);
        // Away from the window the game may be closed without a word (a
        // handheld kills apps in the background): the progress goes out now.
        if (auto* autosave = engine_.findSystem<PrefsAutosave>()) autosave->saveNow();
    }
    // A run of a set number of frames (a screenshot, a demo, a test) runs
    // them all: a focus that never comes back (no window manager to give it,
    // or the user busy elsewhere) must not hold it for ever.
    if (options_.frames >= 0) return;
    focused_ = focused;
    if (!focused) {
        if (auto* audio = engine_.findSystem<AudioSystem>()) audio->backend().setListener({}, {}, 0.f);
        Log::info("window lost focus: the game waits");
    } else {
        // Without this the first step after a pause of ten seconds would be ten seconds long.
        lastTick_ = SDL_GetPerformanceCounter();  // the time away is not game time
    }
}

void WindowRun::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setFocused(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Sent by SDL for the user's resizing and the program's own size changes alike, so the
            // switch to full screen is followed here too.
            if (!options_.hidden) engine_.screen() = {context_->width(), context_->height()};
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Paused, the last frame is shown again when the window needs it.
            if (!focused_ && framesRun_ > 0) {
                // Only presents the finished frame again; the engine is not stepped, so the game
                // stands still.
                context_->makeCurrent();
                backend_->present(context_->width(), context_->height());
                context_->swap();
            }
            break;
        default:
            break;
    }
}

void WindowRun::pumpEvents() {
    SDL_Event e;
    // Away from the window, wait for events instead of spinning.
    bool waiting = !focused_;
    // Up to 100 ms may pass without an event, then the caller gets its turn, so a quit asked for
    // by the app is noticed even while the game waits.
    while (waiting ? SDL_WaitEventTimeout(&e, 100) : SDL_PollEvent(&e)) {
        // Only the first event is waited for; the rest of the queue is drained without blocking.
        waiting = false;
        if (e.type == SDL_QUIT) {
            running_ = false;
        } else if (e.type == SDL_WINDOWEVENT) {
            handleWindowEvent(e.window);
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
            if (!e.key.repeat && !options_.hidden) {
                context_->setFullscreen(!context_->fullscreen());
                // Read back from the context rather than assumed, as SDL may refuse the switch.
                // Wish and stored setting are updated together, so followFullscreenSetting() sees
                // no change to act on.
                fullscreenWish_ = context_->fullscreen() ? 1 : 0;
                engine_.prefs().setInt(kFullScreenKey, fullscreenWish_);
            }
        } else if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F11) {
            // The window's own key: never the game's.
        } else if (!controllers_.handle(e, padFeed())) {
            // The controllers get the first look; what they do not claim is tried as touch, mouse
            // or keyboard input.
            feed(events_.translate(e, engine_.screen()));
        }
    }
}

void WindowRun::followAppControls() {
    auto* services = engine_.findSystem<Services>();
    if (!services) return;
    AppControl& app = services->app();
    if (app.quitRequested()) running_ = false;
    // The lock is the app's wish and the focus combined: it is dropped while the player is away
    // and comes back with the focus, without the app asking again.
    bool lock = app.cursorLocked() && focused_ && !options_.hidden;
    if (lock != cursorLocked_) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        cursorLocked_ = lock;
    }
    SDL_ShowCursor(app.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    followFullscreenSetting();
}

// The settings page writes "FullScreen"; the window follows a change of it
// at once (and only a change, so the window's own F11 is not undone).
void WindowRun::followFullscreenSetting() {
    PrefStore& prefs = engine_.prefs();
    if (!prefs.hasKey(kFullScreenKey) || options_.hidden) return;
    // Reduced to 0 or 1 before comparing, so a stored 5 counts the same as 1.
    const int wish = prefs.getInt(kFullScreenKey) != 0 ? 1 : 0;
    if (wish == fullscreenWish_) return;
    fullscreenWish_ = wish;
    // The wish can change without the window having to: from unset to 0 in a windowed game,
    // nothing is switched.
    if ((wish == 1) != context_->fullscreen()) context_->setFullscreen(wish == 1);
}

void WindowRun::stepFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    // The lower bound of 1 prevents a division by zero; an fps of 0 gives steps of one second.
    float dt = 1.f / std::max(options_.fps, 1.f);
    // The first frame has no earlier tick to measure from and takes the nominal step.
    if (!fixedStep() && lastTick_ != 0)
        dt = static_cast<float>(static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    lastTick_ = now;
    engine_.step(dt);
    ++framesRun_;
    // A hidden run has nothing to show; its frame stays in the back end, where finish() can read
    // it.
    if (!options_.hidden) {
        backend_->present(context_->width(), context_->height());
        context_->swap();
    }
}

void WindowRun::pace(uint64_t frameStart) {
    // Hidden runs go as fast as they can. With vsync the swap already waits for the display, but a
    // fixed-step run must be held to its own rate, or a 144 Hz display would play a 60 fps
    // recording too fast.
    if (options_.hidden || (context_->vsync() && !fixedStep())) return;
    float fps = options_.fps;
    if (auto* services = engine_.findSystem<Services>(); services && services->app().targetFrameRate() > 0)
        fps = static_cast<float>(services->app().targetFrameRate());
    // Counted from before the events were pumped, so the whole turn of the loop is charged to the
    // frame.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    double left = 1.0 / std::max(fps, 1.f) - spent;
    // At 60 fps with 10 ms spent, 6.67 ms are left and the delay is 6: the fraction is cut off so
    // as not to ask for too much. Less than a millisecond is not worth a call.
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

void WindowRun::loop() {
    // A negative count means no limit; with 0 the loop body never runs.
    while (running_ && (options_.frames < 0 || framesRun_ < options_.frames)) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        pumpEvents();
        followAppControls();
        // A quit from the events or the app takes effect before another frame is drawn.
        if (!running_) break;
        // No spinning here, as pumpEvents() does the waiting when the focus is away. The turn does
        // not count as a frame.
        if (!focused_) continue;
        stepFrame();
        pace(frameStart);
    }
}

bool WindowRun::finish() {
    bool ok = true;
    if (!options_.screenshot.empty()) {
        std::string error;
        context_->makeCurrent();
        // The frame count is tested first, so nothing is read back when nothing was drawn.
        if (framesRun_ == 0 || !writePng(backend_->readFrame(), options_.screenshot, error)) {
            Log::error("no screenshot: " + (framesRun_ == 0 ? std::string("no frame was drawn") : error));
            ok = false;
        } else {
            Log::info("screenshot of frame " + std::to_string(engine_.time().frameCount()) + " written to " +
                      options_.screenshot);
        }
    }
    if (input_ && !options_.record.empty()) {
        std::string error;
        // Without a PadInput the script is built with an empty list of pad events.
        InputScript recording = InputScript::fromRecording(
            input_->recorded(), pad_ ? pad_->recorded() : std::vector<RecordedPadEvent>{});
        recording.recording = options_.recordingInfo;
        if (!recording.save(options_.record, error)) {
            Log::error("the recording was not saved: " + error);
            // A failed screenshot does not keep the recording from being tried; either failure
            // makes the result false.
            ok = false;
        } else {
            Log::info("input of " + std::to_string(framesRun_) + " frames recorded to " + options_.record);
        }
    }
    return ok;
}

void WindowRun::close() {
    // The engine outlives this run and its Renderer holds a plain pointer, so it is detached
    // before the back end goes. A back end set by someone else is left in place.
    if (renderer_ && renderer_->backend() == backend_.get()) renderer_->setBackend(nullptr);
    if (cursorLocked_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) context_->makeCurrent();
    // Needs the context made current above, and must come before the context is destroyed.
    backend_.reset();
    context_.reset();
}

}  // namespace

// Returns 0 on success, and 1 when the window, the replay, the screenshot or the recording failed.
int runWindow(Engine& engine, const WindowOptions& options) {
    WindowRun run(engine, options);
    if (!run.open()) return 1;
    run.loop();
    return run.finish() ? 0 : 1;
}

}  // namespace platform
