// Fonts for GUI and UI text: glyph metrics and a glyph atlas, rasterised with
// FreeType from the DejaVu fonts. The GUI measures and lays out text with it;
// the window's renderer draws the laid-out glyphs from the atlas pages.
//
// Without FreeType or the font files, text is measured with fixed
// proportions of the size (reported once in the log) and has no bitmaps.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct Glyph {
    float advance = 0;  // pen movement in pixels
    // Bitmap placement relative to the pen on the baseline: left edge and
    // distance of the top edge above the baseline (GUI y grows downward).
    float bearingX = 0;
    float bearingY = 0;
    int width = 0;  // bitmap size in pixels (0 for blanks)
    int height = 0;
    int page = -1;  // atlas page holding the bitmap, -1 when none
    int atlasX = 0; // top-left of the bitmap in the page
    int atlasY = 0;
};

struct LineMetrics {
    float ascender = 0;    // above the baseline
    float descender = 0;   // below the baseline (positive)
    float lineHeight = 0;  // baseline to baseline
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

class FontLibrary {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kPageSize = 1024;

    explicit FontLibrary(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // True when glyphs come from a real font file.
    bool hasRealFont() const;

    LineMetrics lineMetrics(int pixelSize, bool bold);
    // The glyph of `codepoint`, rasterised into the atlas on first use.
    const Glyph& glyph(char32_t codepoint, int pixelSize, bool bold);
    float kerning(char32_t left, char32_t right, int pixelSize, bool bold);
    // Width of one line of text (no line breaks), kerning included.
    float lineWidth(std::u32string_view line, int pixelSize, bool bold);

    // Atlas pages: white pixels whose alpha is the glyph coverage. Rows from
    // the top, like every Texture.
    const std::vector<std::shared_ptr<Texture>>& atlasPages() const { return pages_; }

private:
    struct Face;
    Face* face(bool bold);
    Glyph rasterise(Face& face, char32_t codepoint, int pixelSize);
    bool place(int width, int height, Glyph& glyph);

    std::string regularPath_;
    std::string boldPath_;
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    bool triedRegular_ = false;
    bool triedBold_ = false;
    bool reportedFallback_ = false;
    void* library_ = nullptr;  // FT_Library
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    // Shelf packing in the newest page.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace platform
