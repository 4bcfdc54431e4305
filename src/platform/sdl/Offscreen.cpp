/*
 * Gives an engine a hidden window and GL back end to draw with, and reads the result back. open()
 * makes the context, then the back end on top of it, and the constructor attaches that to the
 * Renderer; destruction goes the other way.
 */
#include "platform/sdl/Offscreen.h"

#include "platform/render/Renderer.h"
#include "platform/render/gl/PngFile.h"

namespace platform {

std::unique_ptr<OffscreenView> OffscreenView::open(Engine& engine, std::string& error,
                                                   const gl::GlBackendOptions& options) {
    ContextOptions c;
    c.visible = false;
    c.vsync = false;
    c.width = engine.screen().width;
    c.height = engine.screen().height;
    auto context = GlContext::open(c, error);
    if (!context) return nullptr;
    gl::GlBackendOptions withContext = options;
    // The raw pointer survives the move of `context` below, since moving a unique_ptr leaves the
    // object where it is.
    withContext.makeCurrent = [ctx = context.get()] { ctx->makeCurrent(); };
    auto backend = gl::GlRenderBackend::create(withContext, error);
    if (!backend) return nullptr;
    return std::unique_ptr<OffscreenView>(new OffscreenView(engine, std::move(context), std::move(backend)));
}

OffscreenView::OffscreenView(Engine& engine, std::unique_ptr<GlContext> context,
                             std::unique_ptr<gl::GlRenderBackend> backend)
    : engine_(engine), context_(std::move(context)), backend_(std::move(backend)) {
    Renderer* renderer = Renderer::of(engine_);
    // A Renderer added here stays in the engine after the view is gone; only the back end is
    // detached.
    if (!renderer) renderer = &engine_.addSystem<Renderer>(engine_);
    renderer->setBackend(backend_.get());
}

OffscreenView::~OffscreenView() {
    // Another back end may have been attached meanwhile, and that one is left alone.
    if (Renderer* renderer = Renderer::of(engine_); renderer && renderer->backend() == backend_.get())
        renderer->setBackend(nullptr);
    context_->makeCurrent();
    backend_.reset();  // GL objects go while their context is current
}

Texture OffscreenView::capture() const {
    context_->makeCurrent();
    return backend_->readFrame();
}

std::vector<uint8_t> renderToPng(Engine& engine, int frames, float dt, std::string& error) {
    auto view = OffscreenView::open(engine, error);
    if (!view) return {};
    // At least one frame is run, even for 0 or a negative count, so there is a picture to capture.
    engine.runFrames(std::max(frames, 1), dt);
    return encodePng(view->capture(), error);
}

}  // namespace platform
