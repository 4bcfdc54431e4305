/*
 * Reads and writes single pixels of the RGBA8 image, converting between float channels and bytes;
 * writes outside the image are dropped and reads there give the clear colour.
 */
#include "platform/render/Texture.h"

namespace platform {

// Rounds to nearest after clamping: 0.5 becomes 127.5 + 0.5 = 128.
static uint8_t toByte(float v) { return static_cast<uint8_t>(mathf::clamp01(v) * 255.f + 0.5f); }

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
    ++revision_;
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 4;
    return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

}  // namespace platform
