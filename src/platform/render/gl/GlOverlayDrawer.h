// Draws the retained UI's draw list and then the immediate-mode GUI's over
// the frame, in GUI pixels (origin top-left): images with their tints and
// fills, control backgrounds, and text from the font atlas pages.
//
// GUI controls whose style has no background image and carries the default
// skin's style name ("box", "button", the slider styles) get the default
// skin's look: a dark translucent panel, lighter while held.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/ui/UiDrawList.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"

namespace platform::gl {

class GlOverlayDrawer {
public:
    GlOverlayDrawer() = default;
    ~GlOverlayDrawer();
    GlOverlayDrawer(const GlOverlayDrawer&) = delete;
    GlOverlayDrawer& operator=(const GlOverlayDrawer&) = delete;

    bool init(std::string& error);
    void begin(int screenWidth, int screenHeight);
    void drawUi(const std::vector<UiDrawCommand>& list, FontLibrary& fonts, GlTextures& textures);
    void drawGui(const Gui& gui, FontLibrary& fonts, GlTextures& textures);
    // The GUI pass's underlays: drawn before the retained UI.
    void drawGuiUnderlays(const Gui& gui, GlTextures& textures);
    void end();

    // ---- drawing primitives (GUI space)
    // A quad over `rect` showing the `uv` part of the texture (v from the top).
    void quad(const Rect& rect, GLuint texture, Color tint, Rect uv = {0, 0, 1, 1});
    void text(FontLibrary& fonts, const TextLayout& layout, Color color, GlTextures& textures);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void use(GLuint texture);
    void flush();
    void radialFill(const UiDrawCommand& cmd, GLuint texture);
    void defaultLook(const GuiDrawCommand& cmd, GLuint white);

    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::vector<Vertex> vertices_;
    int width_ = 0, height_ = 0;
};

}  // namespace platform::gl
