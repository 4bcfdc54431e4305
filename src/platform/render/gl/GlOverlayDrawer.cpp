/*
 * Gathers textured, tinted triangles in one CPU-side list and sends them to GL when the texture
 * changes or the pass ends. Both the quads and the radial fans append to that list, so paint order
 * is kept while neighbours sharing a texture share a draw call. init must have succeeded first,
 * and drawing belongs between begin, which sets the GL state and empties the list, and end, which
 * sends what is left.
 */
#include "platform/render/gl/GlOverlayDrawer.h"

#include <cmath>

#include "platform/render/gl/GlShaders.h"

namespace platform::gl {

// The GL context must still be current here. Names left at 0 by a failed init are ignored by GL.
GlOverlayDrawer::~GlOverlayDrawer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

bool GlOverlayDrawer::init(std::string& error) {
    if (!program_.build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The attribute pointers below record whichever buffer is bound at that moment, so this bind
    // has to come first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Offsets count floats and must follow the field order of Vertex: position at 0, uv at 2,
    // colour at 4.
    auto offset = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(4));
    glBindVertexArray(0);
    return true;
}

void GlOverlayDrawer::begin(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", glm::vec2(static_cast<float>(width_), static_cast<float>(height_)));
    // Sampler 0 matches the GL_TEXTURE0 unit made active below, which is the one flush binds to.
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    texture_ = 0;
    vertices_.clear();
}

void GlOverlayDrawer::end() {
    // The last batch has to go out while blending is still on.
    flush();
    glDisable(GL_BLEND);
    // Depth clears also obey this mask, so it is restored for later passes. Depth test, scissor
    // and culling stay off.
    glDepthMask(GL_TRUE);
}

void GlOverlayDrawer::use(GLuint texture) {
    if (texture == texture_) return;
    // Waiting vertices belong to the old texture, so they are drawn before texture_ changes.
    flush();
    texture_ = texture;
}

void GlOverlayDrawer::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Respecifying the whole store lets the driver hand out fresh memory rather than wait for an
    // earlier draw still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void GlOverlayDrawer::quad(const Rect& r, GLuint texture, Color c, Rect uv) {
    use(texture);
    // A negative width or height simply runs the corners the other way,
    // which mirrors the image over the band it spans.
    Vertex a{r.x, r.y, uv.x, uv.y, c.r, c.g, c.b, c.a};
    Vertex b{r.x + r.width, r.y, uv.x + uv.width, uv.y, c.r, c.g, c.b, c.a};
    Vertex d{r.x, r.y + r.height, uv.x, uv.y + uv.height, c.r, c.g, c.b, c.a};
    Vertex e{r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y + uv.height, c.r, c.g, c.b, c.a};
    // Two triangles sharing the a-e diagonal. Mirrored quads reverse the winding, and still show
    // because begin turned culling off.
    vertices_.insert(vertices_.end(), {a, b, e, a, e, d});
}

void GlOverlayDrawer::text(FontLibrary& fonts, const TextLayout& layout, Color color, GlTextures& textures) {
    if (layout.lines.empty() || color.a <= 0) return;
    std::vector<GlyphQuad> glyphs = glyphQuads(fonts, layout);
    const auto& pages = fonts.atlasPages();
    for (const GlyphQuad& g : glyphs) {
        if (g.page < 0 || g.page >= static_cast<int>(pages.size())) continue;
        const auto& page = pages[static_cast<size_t>(g.page)];
        float pw = static_cast<float>(page->width()), ph = static_cast<float>(page->height());
        // Glyph sources are in atlas pixels: one 16 wide on a 512 wide page spans 16 / 512 =
        // 0.03125 in u.
        Rect uv{g.source.x / pw, g.source.y / ph, g.source.width / pw, g.source.height / ph};
        quad(g.target, textures.get(page), color, uv);
    }
}

// Fills the rect with a fan of thin triangles from its centre to its border. Amount 0.25,
// clockwise from the top, sweeps from -90 to 0 degrees and covers the top right quarter.
void GlOverlayDrawer::radialFill(const UiDrawCommand& cmd, GLuint texture) {
    use(texture);
    const Rect& r = cmd.rect;
    Vec2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Origins 0 bottom, 1 right, 2 top, 3 left, as angles in GUI space (y down).
    float startAngle = (cmd.fillOrigin == 0 ? 90.f : cmd.fillOrigin == 1 ? 0.f : cmd.fillOrigin == 2 ? -90.f : 180.f) *
                       kDeg2Rad;
    // With y pointing down, a rising angle turns clockwise on screen.
    float sweep = mathf::clamp01(cmd.fillAmount) * 2.f * kPi * (cmd.fillClockwise ? 1.f : -1.f);
    const int steps = 64;
    auto edgePoint = [&](float angle) {
        float dx = std::cos(angle), dy = std::sin(angle);
        // The ray leaves through whichever side it meets first, hence the smaller distance. In a
        // 100 by 40 rect, angle 0 gives min(50, 1e9) = 50; the 1e9 stands in for sides the ray
        // runs parallel to.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    auto vertexAt = [&](Vec2 p) {
        float u = r.width != 0 ? (p.x - r.x) / r.width : 0.f, v = r.height != 0 ? (p.y - r.y) / r.height : 0.f;
        return Vertex{p.x, p.y, cmd.uv.x + u * cmd.uv.width, cmd.uv.y + v * cmd.uv.height,
                      cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a};
    };
    // Slices scale with the sweep: amount 0.1 gives ceil(6.4) = 7. At least one is kept, as count
    // is a divisor below.
    int count = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2.f * kPi) * steps)));
    Vertex centre = vertexAt(c);
    for (int i = 0; i < count; ++i) {
        float a0 = startAngle + sweep * static_cast<float>(i) / static_cast<float>(count);
        // Same formula as the next slice's a0, so neighbouring slices meet without a gap.
        float a1 = startAngle + sweep * static_cast<float>(i + 1) / static_cast<float>(count);
        vertices_.insert(vertices_.end(), {centre, vertexAt(edgePoint(a0)), vertexAt(edgePoint(a1))});
    }
}

void GlOverlayDrawer::drawUi(const std::vector<UiDrawCommand>& list, FontLibrary& fonts, GlTextures& textures) {
    for (const UiDrawCommand& cmd : list) {
        if (cmd.kind == UiDrawCommand::Kind::Text) {
            text(fonts, cmd.layout, cmd.color, textures);
            continue;
        }
        GLuint tex = textures.get(cmd.texture);
        // A full radial fill takes the plain quad path, and one at zero or less draws nothing.
        if (cmd.fillMethod == ImageFillMethod::Radial360 && cmd.fillAmount < 1.f) {
            if (cmd.fillAmount > 0.f) radialFill(cmd, tex);
        } else {
            quad(cmd.rect, tex, cmd.color, cmd.uv);
        }
    }
}

void GlOverlayDrawer::defaultLook(const GuiDrawCommand& cmd, GLuint white) {
    const std::string& style = cmd.style.name;
    Color panel;
    switch (cmd.kind) {
        case GuiDrawKind::Box:
            // A control with another style name and no background image gets no panel, though
            // drawGui still draws its image and text.
            if (style != "box") return;
            panel = {0.1f, 0.1f, 0.1f, 0.6f};
            break;
        case GuiDrawKind::Button:
            if (style != "button") return;
            panel = cmd.held ? Color{0.45f, 0.45f, 0.45f, 0.85f} : Color{0.22f, 0.22f, 0.22f, 0.8f};
            break;
        case GuiDrawKind::SliderTrack:
            if (style != "horizontalslider") return;
            panel = {0.1f, 0.1f, 0.1f, 0.7f};
            break;
        case GuiDrawKind::SliderThumb:
            if (style != "horizontalsliderthumb") return;
            panel = cmd.held ? Color{0.95f, 0.95f, 0.95f, 1.f} : Color{0.75f, 0.75f, 0.75f, 1.f};
            break;
        default:
            return;
    }
    quad(cmd.rect, white, panel * cmd.backgroundTint);
}

void GlOverlayDrawer::drawGuiUnderlays(const Gui& gui, GlTextures& textures) {
    for (const GuiUnderlay& b : gui.underlays())
        quad(b.rect, b.texture ? textures.get(b.texture) : textures.white(), b.tint);
}

void GlOverlayDrawer::drawGui(const Gui& gui, FontLibrary& fonts, GlTextures& textures) {
    // Each control is finished, background then image then text, before the next starts, so later
    // controls cover earlier ones even at the cost of extra texture switches.
    for (const GuiDrawCommand* cmd : gui.drawOrder()) {
        if (cmd->background) {
            quad(cmd->rect, textures.get(cmd->background), cmd->backgroundTint);
        } else {
            defaultLook(*cmd, textures.white());
        }
        if (cmd->texture) quad(cmd->imageRect, textures.get(cmd->texture), cmd->tint);
        text(fonts, cmd->textLayout, cmd->textColor, textures);
    }
}

}  // namespace platform::gl
