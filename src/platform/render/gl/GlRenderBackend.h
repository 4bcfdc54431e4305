// The OpenGL back end of the Renderer (GL 3.3 core or GLES 3.0 through
// libepoxy). Each frame it draws the cameras' views into an off-screen
// image of the engine's screen size, then the retained UI and the GUI over
// them; the window shows that image and screenshots read it.
//
//   auto gl = GlRenderBackend::create({}, error);   // with a current context
//   Renderer::of(engine)->setBackend(gl.get());
//   ... engine.step(dt); gl->present(w, h); swap ...
//   Renderer::of(engine)->setBackend(nullptr);      // before gl goes
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlOverlayDrawer.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSceneDrawer.h"
#include "platform/render/gl/GlTarget.h"

namespace platform::gl {

struct GlBackendOptions {
    int samples = 0;            // multisampling of the frame image at high quality (0: none); see RenderQuality
    bool finishFrames = false;  // wait for the GL at the end of each frame (honest timing)
    // Makes the back end's context current before it draws (when a program
    // holds more than one).
    std::function<void()> makeCurrent;
};

class GlRenderBackend : public RenderBackend {
public:
    // Needs a current context. Null, with the reason in `error`, when the
    // context cannot run the shaders.
    static std::unique_ptr<GlRenderBackend> create(const GlBackendOptions& options, std::string& error);
    ~GlRenderBackend() override;

    void drawScene(Engine& engine, const RenderFrame& frame) override;
    void drawOverlay(Engine& engine) override;

    // Shows the last finished frame in the window's framebuffer.
    void present(int windowWidth, int windowHeight) const { target_.present(windowWidth, windowHeight); }
    // The last finished frame, rows from the top.
    Texture readFrame() const { return target_.read(); }
    uint64_t framesDrawn() const { return frames_; }
    const SceneStats& sceneStats() const { return scene_.stats(); }
    // Times the sky was painted into its cube map (see GlSkyDrawer).
    int skyPaints() const { return scene_.skyPaints(); }
    // Seconds spent drawing since the back end was made (GL waits included
    // only with finishFrames).
    double drawSeconds() const { return drawSeconds_; }
    static std::string describeContext();

private:
    explicit GlRenderBackend(const GlBackendOptions& options);
    bool init(std::string& error);

    GlBackendOptions options_;
    GlTarget target_;
    GlMeshes meshes_;
    GlTextures textures_;
    GlSceneDrawer scene_;
    GlOverlayDrawer overlay_;
    uint64_t frames_ = 0;
    bool sceneDrawn_ = false;
    double drawSeconds_ = 0;
};

}  // namespace platform::gl
