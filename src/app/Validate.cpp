/*
 * Registers the component types, then checks the folder and prints what was found; warnings are
 * listed first but leave the exit code at 0, which only problems turn into 1.
 */
#include "app/Validate.h"

#include <cstdio>

#include "app/GameSetup.h"
#include "platform/content/Validate.h"

namespace app {

int validateContent(const std::filesystem::path& dir) {
    registerAllComponents();
    std::vector<std::string> warnings;
    auto problems = platform::validateContent(dir, gameAssetKinds(), &warnings);
    for (const auto& w : warnings) std::printf("warning: %s\n", w.c_str());
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) std::printf("content in %s is sound\n", dir.string().c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace app
