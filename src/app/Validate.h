#pragma once

#include <filesystem>

namespace app {

// `sniperpost --validate DIR`: checks every scene and template, prints one
// line per problem; 0 when all are sound, 1 otherwise.
int validateContent(const std::filesystem::path& dir);

}  // namespace app
