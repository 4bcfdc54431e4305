// PNG files of frame images (libpng): screenshots, and reading them back in
// tests and tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

// The image as PNG bytes (empty, with the reason in `error`, on failure).
std::vector<uint8_t> encodePng(const Texture& image, std::string& error);
bool writePng(const Texture& image, const std::string& path, std::string& error);
std::optional<Texture> decodePng(const std::vector<uint8_t>& bytes, std::string& error);
std::optional<Texture> readPng(const std::string& path, std::string& error);

}  // namespace platform
