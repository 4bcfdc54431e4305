/*
 * Converts between Texture pixels and PNG data through libpng's simplified API, in memory or on
 * disk. Writers describe the Texture in a png_image and pass its pixels along. Readers go in two
 * steps: libpng first parses the header, then finishRead sizes a Texture from it and decodes the
 * pixels. Failures put libpng's message in the error, with the path in front for files.
 */
#include "platform/render/gl/PngFile.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {
png_image describe(const Texture& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    return png;
}

// Needs a png_image whose begin_read call succeeded, as that fills in the width and height.
// Setting the format before the decode makes libpng convert whatever the file holds to four bytes
// a pixel, matching the Texture; the row stride of 0 means rows without gaps.
std::optional<Texture> finishRead(png_image& png, std::string& error) {
    png.format = PNG_FORMAT_RGBA;
    Texture image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels().data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}
}  // namespace

std::vector<uint8_t> encodePng(const Texture& image, std::string& error) {
    png_image png = describe(image);
    png_alloc_size_t size = 0;
    // A libpng macro that takes png and size by name, not by address; it runs the encoder without
    // a buffer just to learn the size.
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels().data(), 0, nullptr)) {
        error = png.message;
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels().data(), 0, nullptr)) {
        error = png.message;
        return {};
    }
    // The second call sets size to the bytes really written, so the vector is cut to that.
    bytes.resize(size);
    return bytes;
}

bool writePng(const Texture& image, const std::string& path, std::string& error) {
    if (image.width() <= 0 || image.height() <= 0) {
        error = "the image is empty";
        return false;
    }
    png_image png = describe(image);
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels().data(), 0, nullptr)) {
        error = path + ": " + png.message;
        return false;
    }
    return true;
}

std::optional<Texture> decodePng(const std::vector<uint8_t>& bytes, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        return std::nullopt;
    }
    return finishRead(png, error);
}

std::optional<Texture> readPng(const std::string& path, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return std::nullopt;
    }
    auto image = finishRead(png, error);
    // finishRead knows no path, so it is added here.
    if (!image) error = path + ": " + error;
    return image;
}

}  // namespace platform
