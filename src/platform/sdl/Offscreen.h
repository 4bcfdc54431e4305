// Off-screen drawing of any engine: a hidden GL context with the GL back end
// attached to the engine's Renderer for as long as this lives (let it go
// before the engine). Works
// without a display (see GlContext.h); tests, screenshots and benchmarks
// use it.
//
//   auto view = OffscreenView::open(engine, error);
//   engine.runFrames(30);
//   Texture frame = view->capture();       // frame 30 as drawn
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/sdl/GlContext.h"

namespace platform {

class OffscreenView {
public:
    static std::unique_ptr<OffscreenView> open(Engine& engine, std::string& error,
                                               const gl::GlBackendOptions& options = {});
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // The last frame the engine drew, rows from the top.
    Texture capture() const;
    gl::GlRenderBackend& backend() { return *backend_; }

private:
    OffscreenView(Engine& engine, std::unique_ptr<GlContext> context, std::unique_ptr<gl::GlRenderBackend> backend);

    Engine& engine_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<gl::GlRenderBackend> backend_;
};

// Steps `frames` frames of `dt` seconds drawn off-screen and returns the
// last one as PNG bytes (empty, with the reason in `error`, on failure).
std::vector<uint8_t> renderToPng(Engine& engine, int frames, float dt, std::string& error);

}  // namespace platform
