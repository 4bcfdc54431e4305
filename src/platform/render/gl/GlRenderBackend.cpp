/*
 * Runs one frame in two steps that share the off-screen target and the mesh and texture caches.
 * drawScene binds the target, draws the cameras' views and notes in sceneDrawn_ whether the bind
 * succeeded. drawOverlay then adds the 2D layers, resolves the target and clears the flag, so
 * without a preceding successful drawScene it returns at once and counts no frame.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <chrono>

#include "platform/gui/Gui.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/UiSystem.h"

namespace platform::gl {

namespace {
using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }
constexpr uint64_t kSweepEvery = 120;  // frames between releases of unused GPU copies
}  // namespace

GlRenderBackend::GlRenderBackend(const GlBackendOptions& options) : options_(options), target_(options.samples) {}

GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(const GlBackendOptions& options, std::string& error) {
    // The version is major times ten plus minor: desktop 3.2 gives 32 and is refused, GLES 3.0
    // gives 30 and passes.
    bool modern = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 33 : epoxy_gl_version() >= 30;
    if (!modern) {
        error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " + describeContext();
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor.
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(options));
    if (!backend->init(error)) return nullptr;
    return backend;
}

bool GlRenderBackend::init(std::string& error) { return scene_.init(error) && overlay_.init(error); }

std::string GlRenderBackend::describeContext() {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

void GlRenderBackend::drawScene(Engine& engine, const RenderFrame& frame) {
    auto start = Clock::now();
    if (options_.makeCurrent) options_.makeCurrent();
    // Read again each frame, so a changed preference applies from the next one.
    RenderQuality quality = RenderQuality::fromPrefs(engine.prefs());
    scene_.setQuality(quality);
    target_.setSamples(quality.multisampling(options_.samples));
    sceneDrawn_ = target_.bind(frame.screen.width, frame.screen.height);
    if (sceneDrawn_) scene_.draw(frame, meshes_);
    drawSeconds_ += secondsSince(start);
}

void GlRenderBackend::drawOverlay(Engine& engine) {
    if (!sceneDrawn_) return;
    auto start = Clock::now();
    if (options_.makeCurrent) options_.makeCurrent();
    overlay_.begin(target_.width(), target_.height());
    Gui* gui = engine.findSystem<Gui>();
    // Call order is stacking order: underlays, then the UI, then the GUI on top.
    if (gui) overlay_.drawGuiUnderlays(*gui, textures_);
    if (auto* ui = engine.findSystem<UiSystem>()) overlay_.drawUi(ui->drawList(), ui->fonts(), textures_);
    if (gui) overlay_.drawGui(*gui, gui->fonts(), textures_);
    overlay_.end();
    target_.resolve();
    sceneDrawn_ = false;
    // Counted before the test, so the first sweep comes at frame 120.
    if (++frames_ % kSweepEvery == 0) {
        meshes_.sweep();
        textures_.sweep();
    }
    // Must precede the timing below for drawSeconds_ to include the GL's wait.
    if (options_.finishFrames) glFinish();
    drawSeconds_ += secondsSince(start);
}

}  // namespace platform::gl
