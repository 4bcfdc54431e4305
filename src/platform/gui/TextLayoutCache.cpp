/*
 * Keeps text layouts from one pass to the next, so unchanged text is not laid out again. A lookup
 * tries this pass's map, then the last pass's, and only then calls layoutText. The fonts are not
 * in the key, so one cache must serve one FontLibrary.
 */
#include "platform/gui/TextLayoutCache.h"

#include <cstring>
#include <functional>

namespace platform {

namespace {

// Areas and sizes compare bit for bit: a label that moved by a fraction of
// a pixel is laid out again.
template <class T>
bool sameLayoutBits(const T& a, const T& b) {
    // Unlike ==, this tells 0.0 from -0.0, which keeps equality in step with the hash of the raw
    // bits.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void mixLayoutKey(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

size_t TextLayoutCache::Hash::operator()(const KeyView& k) const {
    size_t seed = std::hash<std::string_view>{}(k.text);
    mixLayoutKey(seed, static_cast<size_t>(k.format.pixelSize));
    // Bold MiddleCenter without wrap packs to 1 | 0 | (4 << 2) = 17.
    mixLayoutKey(seed, (k.format.bold ? 1u : 0u) | (k.format.wordWrap ? 2u : 0u) |
                      (static_cast<size_t>(k.format.alignment) << 2));
    for (float v : {k.area.x, k.area.y, k.area.width, k.area.height}) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        mixLayoutKey(seed, bits);
    }
    return seed;
}

bool TextLayoutCache::Same::operator()(const KeyView& a, const KeyView& b) const {
    return a.text == b.text && a.format.pixelSize == b.format.pixelSize && a.format.bold == b.format.bold &&
           a.format.alignment == b.format.alignment && a.format.wordWrap == b.format.wordWrap &&
           sameLayoutBits(a.area, b.area);
}

const TextLayout& TextLayoutCache::layout(FontLibrary& fonts, std::string_view text, const TextFormat& format,
                                          const Rect& area) {
    const KeyView key{text, format, area};
    if (auto hit = thisPass_.find(key); hit != thisPass_.end()) return hit->second;
    if (auto kept = lastPass_.find(key); kept != lastPass_.end()) {
        // Moving the node copies neither text nor lines.
        auto node = lastPass_.extract(kept);
        return thisPass_.insert(std::move(node)).position->second;
    }
    // The key view only borrows the caller's text; a stored key needs its own copy.
    Key owned{std::string(text), format, area};
    return thisPass_.emplace(std::move(owned), layoutText(fonts, text, format, area)).first->second;
}

void TextLayoutCache::nextPass() {
    // An entry not asked for during a whole pass is dropped by the second call, ending references
    // to it.
    lastPass_.swap(thisPass_);
    thisPass_.clear();
}

void TextLayoutCache::clear() {
    thisPass_.clear();
    lastPass_.clear();
}

}  // namespace platform
