// libFuzzer entry for the game's content: every input is a scene file,
// optionally with templates and a build manifest laid over the game's own
// content (see tests/app/FuzzInput.h); the game is assembled as the program
// does it, with every component type, and the scene is loaded, run and
// copied. Inputs that crash are kept in fuzz/regressions/ and replayed by
// test_app (FuzzRegressions).
#include <cstddef>
#include <cstdint>

#include "app/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto base = fuzzinput::contentFiles(std::filesystem::path(SNIPER_SOURCE_DIR) / "content");
    fuzzinput::loadScene(data, size, base);
    return 0;
}
