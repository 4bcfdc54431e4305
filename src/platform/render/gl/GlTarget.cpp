/*
 * Keeps one or two framebuffers of the same size. bind builds them when the size changes and binds
 * the one to draw into, resolve copies multisampled colour across, and present and read take only
 * the resolved one. So a multisampled frame needs bind, the drawing, then resolve before either of
 * them. Without multisampling there is one framebuffer, and drawing lands in the resolved image
 * directly.
 */
#include "platform/render/gl/GlTarget.h"

#include <cstring>
#include <vector>

namespace platform::gl {

GlTarget::~GlTarget() { release(); }

// GL ignores the name 0 when deleting, so this also works on a target that was never made or only
// partly made. Zeroing the size makes the next bind build again, since bind turns away sizes of 0.
void GlTarget::release() {
    GLuint fbos[] = {drawFbo_, resolvedFbo_};
    GLuint rbs[] = {drawColor_, drawDepth_, resolvedColor_, resolvedDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    drawFbo_ = drawColor_ = drawDepth_ = resolvedFbo_ = resolvedColor_ = resolvedDepth_ = 0;
    width_ = height_ = 0;
}

// With 0 samples the storage is plain single-sampled. The names are filled in even when the result
// is incomplete, so the caller has to free them.
bool GlTarget::makeFramebuffer(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h, int samples) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool GlTarget::bind(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width != width_ || height != height_) {
        release();
        // On failure width_ and height_ stay 0, so the next bind releases what was made and tries
        // again.
        if (!makeFramebuffer(resolvedFbo_, resolvedColor_, resolvedDepth_, width, height, 0)) return false;
        if (samples_ > 0 && !makeFramebuffer(drawFbo_, drawColor_, drawDepth_, width, height, samples_)) {
            // No multisampling here: draw straight into the resolved image.
            samples_ = 0;
            GLuint rbs[] = {drawColor_, drawDepth_};
            glDeleteRenderbuffers(2, rbs);
            glDeleteFramebuffers(1, &drawFbo_);
            drawFbo_ = drawColor_ = drawDepth_ = 0;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_ ? drawFbo_ : resolvedFbo_);
    glViewport(0, 0, width_, height_);
    return true;
}

// Leaves the multisampled framebuffer bound again, so drawing can go on afterwards.
void GlTarget::resolve() {
    if (!drawFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

// Stretches when the sizes differ, e.g. 800x600 into 1600x900, without keeping the aspect. The
// window's framebuffer stays bound, so call bind before drawing into the target again.
void GlTarget::present(int windowWidth, int windowHeight) const {
    if (!resolvedFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = windowWidth == width_ && windowHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Texture GlTarget::read() const {
    Texture image(width_, height_);
    if (!resolvedFbo_) return image;
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows go up from the bottom; a Texture's go down from the top.
    size_t stride = static_cast<size_t>(width_) * 4;
    auto& out = image.pixels();
    // With a height of 3, row 0 of the image comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(height_ - 1 - y) * stride], stride);
    return image;
}

}  // namespace platform::gl
