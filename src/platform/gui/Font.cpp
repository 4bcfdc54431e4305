/*
 * Decodes UTF-8 and supplies the measurements and bitmaps that text layout needs. A glyph request
 * goes through a cache keyed by code point, size and weight; a miss loads the face if needed,
 * renders the glyph and packs it into an atlas page. Each face holds one current pixel size, so
 * setSize() has to come before anything is measured or loaded from it. Where no face is available,
 * advances and line metrics come from fixed proportions of the size.
 */
#include "platform/gui/Font.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

#ifdef SNIPER_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace platform {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = lead;
        // The lead byte gives the number of continuation bytes and the top bits of the value. For
        // E2 82 AC, 0xE2 leaves 2, the next byte makes 0x82 and the last one 0x20AC.
        if (lead >= 0xF0 && lead < 0xF8) { extra = 3; cp = lead & 0x07; }
        else if (lead >= 0xE0) { extra = 2; cp = lead & 0x0F; }
        else if (lead >= 0xC0) { extra = 1; cp = lead & 0x1F; }
        else if (lead >= 0x80) { out += U'\uFFFD'; ++i; continue; }  // a stray continuation byte
        // Rejects lead bytes from 0xF8 up, which fell into the three-byte branch above, and
        // sequences cut off by the end of the text, before any byte past it is read.
        bool ok = lead < 0xF8 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Skips only the lead byte, so a valid character right after a broken sequence is still
        // decoded.
        if (!ok) { out += U'\uFFFD'; ++i; continue; }
        out += cp;
        i += extra + 1;
    }
    return out;
}

// ---- faces ----------------------------------------------------------------

struct FontLibrary::Face {
#ifdef SNIPER_HAVE_FREETYPE
    FT_Face face = nullptr;
    int pixelSize = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    // Remembers the size so that runs of glyphs at one size do not reset it in FreeType each time.
    void setSize(int px) {
        if (pixelSize == px) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        pixelSize = px;
    }
#endif
};

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : regularPath_(std::move(regularPath)), boldPath_(std::move(boldPath)) {
#ifdef SNIPER_HAVE_FREETYPE
    FT_Library lib = nullptr;
    // If FreeType fails to start, library_ stays null and face() never tries to open a file.
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
#endif
}

FontLibrary::~FontLibrary() {
    // Faces must go before the library: FT_Done_FreeType frees the faces it still owns, and
    // releasing them afterwards would touch freed memory.
    regular_.reset();
    bold_.reset();
#ifdef SNIPER_HAVE_FREETYPE
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
#endif
}

// Opens each weight on first use and tries it only once, so a missing file does not cost a disk
// access per glyph. Returns null when neither the weight asked for nor the regular fallback is
// available.
FontLibrary::Face* FontLibrary::face(bool bold) {
    auto& slot = bold ? bold_ : regular_;
    bool& tried = bold ? triedBold_ : triedRegular_;
    if (!tried) {
        tried = true;
#ifdef SNIPER_HAVE_FREETYPE
        if (library_) {
            auto f = std::make_unique<Face>();
            const std::string& path = bold ? boldPath_ : regularPath_;
            if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &f->face) == 0)
                slot = std::move(f);
            else
                f->face = nullptr;
        }
#endif
        if (!slot && !reportedFallback_) {
            reportedFallback_ = true;
            Log::warning("GUI font \"" + (bold ? boldPath_ : regularPath_) +
                         "\" could not be loaded; text is measured without it and not drawn");
        }
    }
    // A missing bold face falls back to the regular one.
    if (!slot && bold) return face(false);
    return slot.get();
}

bool FontLibrary::hasRealFont() const {
    // The cast is needed because asking may load the regular face, which fills the lazy members.
    return const_cast<FontLibrary*>(this)->face(false) != nullptr;
}

// Proportions of DejaVu Sans, for measuring without the font file.
namespace {
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackAscender = 0.93f;
constexpr float kFallbackDescender = 0.24f;
constexpr float kFallbackLineHeight = 1.17f;
}  // namespace

LineMetrics FontLibrary::lineMetrics(int pixelSize, bool bold) {
    pixelSize = std::max(pixelSize, 1);
#ifdef SNIPER_HAVE_FREETYPE
    if (Face* f = face(bold)) {
        f->setSize(pixelSize);
        // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels. Its descender is negative
        // below the baseline and is flipped to match LineMetrics.
        const FT_Size_Metrics& m = f->face->size->metrics;
        return {static_cast<float>(m.ascender) / 64.f, static_cast<float>(-m.descender) / 64.f,
                static_cast<float>(m.height) / 64.f};
    }
#else
    (void)bold;
#endif
    const auto px = static_cast<float>(pixelSize);
    // At 20 pixels this gives 18.6 above the baseline, 4.8 below it and 23.4 between lines.
    return {px * kFallbackAscender, px * kFallbackDescender, px * kFallbackLineHeight};
}

const Glyph& FontLibrary::glyph(char32_t codepoint, int pixelSize, bool bold) {
    // Clamped before the key is built, so sizes of 1 and below share one cache entry.
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_tuple(codepoint, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (Face* f = face(bold)) {
        g = rasterise(*f, codepoint, pixelSize);
    } else {
        g.advance = static_cast<float>(pixelSize) * kFallbackAdvance;
    }
    // Map nodes do not move, so the returned reference stays valid while other glyphs are added.
    return glyphs_.emplace(key, g).first->second;
}

Glyph FontLibrary::rasterise(Face& f, char32_t codepoint, int pixelSize) {
    Glyph g;
#ifdef SNIPER_HAVE_FREETYPE
    f.setSize(pixelSize);
    // A character the font lacks gives index 0, the font's own missing-glyph shape, which is
    // rendered like any other.
    FT_UInt index = FT_Get_Char_Index(f.face, codepoint);
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER) != 0) {
        g.advance = static_cast<float>(pixelSize) * kFallbackAdvance;
        return g;
    }
    FT_GlyphSlot slot = f.face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    // Blanks such as a space have no bitmap and keep page -1, as does a glyph too big for a page;
    // their advance still counts.
    if (g.width > 0 && g.height > 0 && place(g.width, g.height, g)) {
        std::vector<uint8_t>& px = pages_[static_cast<size_t>(g.page)]->pixels();
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can be more than the glyph's width.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Four bytes per pixel: atlas position (2, 1) on a 1024-pixel page starts at byte
                // (1024 + 2) * 4 = 4104.
                size_t at = (static_cast<size_t>(g.atlasY + y) * kPageSize + static_cast<size_t>(g.atlasX + x)) * 4;
                px[at] = px[at + 1] = px[at + 2] = 255;
                px[at + 3] = row[x];
            }
        }
    }
#else
    (void)f;
    (void)codepoint;
    g.advance = static_cast<float>(pixelSize) * kFallbackAdvance;
#endif
    return g;
}

// Shelves of glyphs, left to right, top to bottom; a new page when full.
bool FontLibrary::place(int width, int height, Glyph& g) {
    constexpr int kGap = 1;  // keeps bilinear filtering from bleeding between glyphs
    // Refused before a page is added, because no empty page could hold it either.
    if (width + kGap > kPageSize || height + kGap > kPageSize) return false;
    if (pages_.empty()) pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize));
    // The row is full: with shelfX_ at 1000, a glyph 30 wide would end at 1031, past 1024. The
    // next shelf starts below the tallest glyph of this one.
    if (shelfX_ + width + kGap > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // Checked after the shelf change, which may have pushed the glyph off the bottom. Space left
    // on earlier pages is not used again.
    if (shelfY_ + height + kGap > kPageSize) {
        pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize));
        pages_.back()->name = "glyph atlas " + std::to_string(pages_.size());
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    g.page = static_cast<int>(pages_.size()) - 1;
    g.atlasX = shelfX_;
    g.atlasY = shelfY_;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return true;
}

float FontLibrary::kerning(char32_t left, char32_t right, int pixelSize, bool bold) {
#ifdef SNIPER_HAVE_FREETYPE
    Face* f = face(bold);
    if (!f || !FT_HAS_KERNING(f->face)) return 0;
    f->setSize(std::max(pixelSize, 1));
    // Starts at zero, so a failed lookup leaves the pair without kerning.
    FT_Vector k{};
    FT_Get_Kerning(f->face, FT_Get_Char_Index(f->face, left), FT_Get_Char_Index(f->face, right), FT_KERNING_DEFAULT,
                   &k);
    return static_cast<float>(k.x) / 64.f;
#else
    (void)left;
    (void)right;
    (void)pixelSize;
    (void)bold;
    return 0;
#endif
}

// Kerning applies between neighbours only, so none follows the last character. Measuring goes
// through glyph(), so it also fills the cache and atlas that drawing uses later.
float FontLibrary::lineWidth(std::u32string_view line, int pixelSize, bool bold) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        w += glyph(line[i], pixelSize, bold).advance;
        if (i + 1 < line.size()) w += kerning(line[i], line[i + 1], pixelSize, bold);
    }
    return w;
}

}  // namespace platform
