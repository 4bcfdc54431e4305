// Checks a content folder without running it: build.json and its settings,
// every scene (listed or not), every template and every asset definition.
// Backs `sniperpost --validate [DIR]`; register the game's components first.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentFiles.h"

namespace platform {

// One line per problem ("<file>:<line>:<column>: <JSON path>: <reason>");
// empty when the content is sound. Warnings (sound but suspicious content)
// go to `warnings` when given.
std::vector<std::string> validateContent(const std::filesystem::path& dir,
                                         const AssetKinds& kinds = AssetKinds::standard(),
                                         std::vector<std::string>* warnings = nullptr);
std::vector<std::string> validateContent(std::shared_ptr<const ContentFiles> files, const AssetKinds& kinds,
                                         std::vector<std::string>* warnings = nullptr);

}  // namespace platform
