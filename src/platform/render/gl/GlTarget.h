// The off-screen image every frame is drawn into, at the engine's screen
// size: optionally multisampled, always resolved into a plain image that
// the window shows and screenshots read.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/Texture.h"

namespace platform::gl {

class GlTarget {
public:
    explicit GlTarget(int samples = 0) : requested_(samples), samples_(samples) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Makes the target `width` x `height` (keeps it when it already is) and
    // binds it for drawing. False when the GL cannot make it.
    bool bind(int width, int height);
    // Multisampling from the next bind on (0: none); the images are made
    // again when it changes.
    void setSamples(int samples) {
        if (samples == requested_) return;
        release();
        requested_ = samples_ = samples;
    }
    // Copies the multisampled image into the resolved one.
    void resolve();
    // Draws the resolved image into the window's framebuffer of that size.
    void present(int windowWidth, int windowHeight) const;
    // The resolved image, rows from the top.
    Texture read() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    static bool makeFramebuffer(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h, int samples);

    int requested_ = 0;  // what was asked for; samples_ falls to 0 where the GL has none
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
    GLuint drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;           // multisampled (when samples_ > 0)
    GLuint resolvedFbo_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;
};

}  // namespace platform::gl
