// Text laid out in recent GUI passes, by what decides its layout. HUDs,
// hints and panels show the same text in the same place frame after frame,
// and laying it out (decoding, kerning, wrapping) was most of what a label
// cost. A layout asked for in one pass is kept for the next; one not asked
// for in a whole pass is forgotten, so the cache holds at most two passes'
// texts.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gui/TextLayout.h"

namespace platform {

class TextLayoutCache {
public:
    // The layout of `text` in `area`: the kept one when the same text,
    // format and area were laid out this pass or the last, else a new one.
    const TextLayout& layout(FontLibrary& fonts, std::string_view text, const TextFormat& format, const Rect& area);
    // Starts a pass: what the last pass did not ask for goes.
    void nextPass();
    void clear();

private:
    struct KeyView {
        std::string_view text;
        TextFormat format;
        Rect area;
    };
    struct Key {
        std::string text;
        TextFormat format;
        Rect area;
        KeyView view() const { return {text, format, area}; }
    };
    // Looked up by a view of the text, so a hit allocates nothing.
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(k.view()); }
    };
    struct Same {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const;
        bool operator()(const Key& a, const Key& b) const { return (*this)(a.view(), b.view()); }
        bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, b.view()); }
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(a.view(), b); }
    };
    using Map = std::unordered_map<Key, TextLayout, Hash, Same>;

    Map thisPass_;
    Map lastPass_;
};

}  // namespace platform
