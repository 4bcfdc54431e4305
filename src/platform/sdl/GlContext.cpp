/*
 * Brings up SDL video, a window and an OpenGL context, and takes them down in reverse. open()
 * builds the object and lets create() fill it in; when a step fails, the half-built object is
 * destroyed and its destructor undoes just what was reached. The other methods use the window
 * without a check, relying on open() having handed out only complete objects.
 */
#include "platform/sdl/GlContext.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {
// Starts SDL's video, falling back to the off-screen driver when no display
// answers and only hidden drawing is wanted.
bool startVideo(bool visible, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool headlessDriver = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        // SDL can start successfully on a driver that shows nothing. For a visible window that
        // counts as failure, and the subsystem is stopped here because the caller records it as
        // started only on true.
        if (visible && headlessDriver) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            error = "no display to open a window on (SDL chose its " + std::string(driver) + " driver)";
            return false;
        }
        return true;
    }
    // Filled in before the fallback is tried, so the text may be set even when the result is true;
    // go by the return value.
    error = SDL_GetError();
    if (visible) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) error += "; off-screen: " + std::string(SDL_GetError());
    // The hint is needed only during the start above; left set, it would steer later video starts
    // to the off-screen driver as well.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

struct Profile {
    int mask, major, minor;
    const char* name;
};
// Tried in this order, the first that gives a context wins.
constexpr Profile kProfiles[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
                                 {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"}};
}  // namespace

std::unique_ptr<GlContext> GlContext::open(const ContextOptions& options, std::string& error) {
    std::unique_ptr<GlContext> c(new GlContext());
    if (!c->create(options, error)) return nullptr;
    return c;
}

bool GlContext::create(const ContextOptions& options, std::string& error) {
    if (!startVideo(options.visible, error)) return false;
    // Set at once, so that the destructor stops video even if the window or context fails below.
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (options.visible && options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string tried;
    for (const Profile& p : kProfiles) {
        // The attributes must be set before the window is made, as it takes its pixel format from
        // them. The reset keeps one profile's values from leaking into the next try.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn off-screen with their own depth
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        tried += std::string(tried.empty() ? "" : "; ") + p.name + ": " + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        // Cleared so that neither the next round nor the destructor meets a destroyed window.
        window_ = nullptr;
    }
    if (!context_) {
        error = "no OpenGL context (" + tried + ")";
        return false;
    }
    fullscreen_ = options.visible && options.fullscreen;
    // Adaptive vsync where offered, plain vsync else.
    vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just made
    // current.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() const {
    // Asking first avoids a needless switch when the context is already current.
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::swap() const { SDL_GL_SwapWindow(window_); }

int GlContext::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlContext::setFullscreen(bool on) {
    // The flag changes only when SDL agrees, so fullscreen() keeps telling the real state after a
    // refusal.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

std::string GlContext::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

}  // namespace platform
