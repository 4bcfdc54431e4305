// Texture: an RGBA8 image held in memory. The window's renderer uploads it
// to the GPU on first use; headless runs only keep the pixels.
#pragma once

#include <algorithm>
#include <memory>

#include <cstdint>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class Texture : public Asset {
public:
    // A small opaque white texture: what GUI code tints to draw plain boxes.
    static std::shared_ptr<Texture> solidWhite() {
        auto t = std::make_shared<Texture>(2, 2);
        std::fill(t->pixels_.begin(), t->pixels_.end(), uint8_t{255});
        return t;
    }
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 4 bytes (r, g, b, a) per pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { ++revision_; return pixels_; }
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    // Bumped on every change of the pixels, so the GPU copy can follow.
    uint64_t revision() const { return revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t revision_ = 1;
};

}  // namespace platform
