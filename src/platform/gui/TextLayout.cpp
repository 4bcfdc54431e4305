/*
 * Breaks UTF-8 text into lines placed inside a rect, then turns those lines into glyph rectangles.
 * layoutText splits at newlines, wraps each paragraph if asked, and aligns the resulting block;
 * glyphQuads walks the finished lines with a pen. Both steps use the pixel size and weight stored
 * in the layout, so glyphs are fetched at the size the lines were measured with. Coordinates run y
 * down, with each line positioned by its baseline.
 */
#include "platform/gui/TextLayout.h"

#include <algorithm>

namespace platform {

namespace {

struct Measurer {
    FontLibrary& fonts;
    int size;
    bool bold;
    float width(std::u32string_view s) const { return fonts.lineWidth(s, size, bold); }
};

std::u32string_view trimTrailingSpaces(std::u32string_view s) {
    while (!s.empty() && s.back() == U' ') s.remove_suffix(1);
    return s;
}

// Greedy wrap at spaces; a word wider than the line is cut between letters.
void wrapParagraph(std::u32string_view para, float maxWidth, const Measurer& m, std::vector<std::u32string>& out) {
    // A blank line between two newlines still has to take up its height.
    if (para.empty()) {
        out.emplace_back();
        return;
    }
    std::u32string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t wordEnd = i;
        while (wordEnd < para.size() && para[wordEnd] != U' ') ++wordEnd;
        size_t spaceEnd = wordEnd;
        while (spaceEnd < para.size() && para[spaceEnd] == U' ') ++spaceEnd;
        // Empty when the paragraph starts with spaces; those spaces are then added to the line
        // below and kept as an indent.
        std::u32string_view word = para.substr(i, wordEnd - i);
        std::u32string candidate = line + std::u32string(word);
        if (line.empty() || m.width(candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            out.emplace_back(trimTrailingSpaces(line));
            line = std::u32string(word);
        }
        // Cut a word that alone is too wide.
        while (line.size() > 1 && m.width(line) > maxWidth) {
            // At least one letter goes out per cut, so the loop ends even if no letter fits. With
            // 10 pixel letters and a width of 50, "abcdefgh" gives "abcde" and leaves "fgh" as the
            // line the next word may join.
            size_t fit = 1;
            while (fit < line.size() && m.width(std::u32string_view(line).substr(0, fit + 1)) <= maxWidth) ++fit;
            out.emplace_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        // Spaces are added without measuring. They count once another word follows, and are
        // trimmed if the line ends here.
        line += std::u32string(para.substr(wordEnd, spaceEnd - wordEnd));
        i = spaceEnd;
    }
    out.emplace_back(trimTrailingSpaces(line));
}

}  // namespace

TextLayout layoutText(FontLibrary& fonts, std::string_view utf8, const TextFormat& format, const Rect& area) {
    TextLayout layout;
    layout.pixelSize = std::max(format.pixelSize, 1);
    layout.bold = format.bold;
    const Measurer m{fonts, layout.pixelSize, layout.bold};

    std::vector<std::u32string> lines;
    const std::u32string text = decodeUtf8(utf8);
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        // When no newline is left, npos as the count takes the rest of the text. Empty text
        // therefore still yields one line, which keeps lines.size() - 1 below from wrapping
        // around.
        std::u32string_view para = std::u32string_view(text).substr(start, end == std::u32string::npos ? end : end - start);
        if (format.wordWrap && area.width > 0)
            wrapParagraph(para, area.width, m, lines);
        else
            lines.emplace_back(para);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }

    const LineMetrics lm = fonts.lineMetrics(layout.pixelSize, layout.bold);
    const float height = lm.ascender + lm.descender + lm.lineHeight * static_cast<float>(lines.size() - 1);
    // Ascender 12, descender 4, line height 20 and three lines make 56; centred in an area 100
    // high at y 10, top is 10 + 44 * 0.5 = 32. Text taller than the area makes the difference
    // negative, so centred text spills out at both ends and lower-aligned text at the top.
    const float top = area.y + (area.height - height) * anchorY(format.alignment);
    float left = 0, right = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine line;
        line.width = m.width(lines[i]);
        line.x = area.x + (area.width - line.width) * anchorX(format.alignment);
        line.baseline = top + lm.ascender + lm.lineHeight * static_cast<float>(i);
        line.text = std::move(lines[i]);
        // The first line seeds both edges, otherwise the initial 0 would stretch the bounds to the
        // screen's left edge.
        left = i == 0 ? line.x : std::min(left, line.x);
        right = i == 0 ? line.x + line.width : std::max(right, line.x + line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.bounds = {left, top, right - left, height};
    return layout;
}

std::vector<GlyphQuad> glyphQuads(FontLibrary& fonts, const TextLayout& layout) {
    std::vector<GlyphQuad> quads;
    for (const auto& line : layout.lines) {
        float pen = line.x;
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Glyph& g = fonts.glyph(line.text[i], layout.pixelSize, layout.bold);
            // A glyph with a negative page gets no quad, but the pen still moves on by its
            // advance.
            if (g.page >= 0) {
                quads.push_back({g.page,
                                 Rect(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY),
                                      static_cast<float>(g.width), static_cast<float>(g.height)),
                                 Rect(pen + g.bearingX, line.baseline - g.bearingY, static_cast<float>(g.width),
                                      static_cast<float>(g.height))});
            }
            pen += g.advance;
            if (i + 1 < line.text.size()) pen += fonts.kerning(line.text[i], line.text[i + 1], layout.pixelSize, layout.bold);
        }
    }
    return quads;
}

}  // namespace platform
