// libFuzzer entry for the scene loader: every input is a scene file, loaded
// next to the content fixtures' templates and assets, then run and copied.
// Inputs that crash are kept in fuzz/regressions/ and replayed by the
// content tests (FuzzRegressions).
#include <cstddef>
#include <cstdint>

#include "platform/content/fixtures/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto base =
        fuzzinput::fixtureFiles(std::filesystem::path(SNIPER_SOURCE_DIR) / "tests/platform/content/fixtures/content");
    fuzzinput::loadScene(data, size, base);
    return 0;
}
