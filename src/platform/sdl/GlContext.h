// An SDL window with an OpenGL context: GL 3.3 core where the desktop has
// it, else GLES 3.0 (the Android path). A hidden context draws off-screen
// only; it works without any display through SDL's off-screen driver
// (EGL), so screenshots and window tests run on headless machines too.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct ContextOptions {
    std::string title = "sniperpost";
    int width = 1280;
    int height = 720;
    bool visible = true;     // false: a hidden window, for off-screen drawing
    bool fullscreen = false;
    bool vsync = true;
};

class GlContext {
public:
    // Null, with the reason in `error`, when no window or context can be
    // made (a visible window needs a display).
    static std::unique_ptr<GlContext> open(const ContextOptions& options, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    void makeCurrent() const;
    void swap() const;
    // The window's size in pixels.
    int width() const;
    int height() const;
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool vsync() const { return vsync_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driver() const;

private:
    GlContext() = default;
    bool create(const ContextOptions& options, std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace platform
