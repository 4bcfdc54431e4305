// Every input the content fuzz target ever crashed or hung on stays here as
// a test, played on the game as the program assembles it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/FuzzInput.h"

namespace {

// Replays each file of the regressions folder as raw bytes through the same loader the fuzz target
// uses, on game content that is read once and shared. The inputs have no expected result: a crash
// ends the test program, and the trace names the file if a check fails.
TEST(FuzzRegressions, EveryRecordedInputLoadsWithoutCrashing) {
    auto base = fuzzinput::contentFiles(std::filesystem::path(SNIPER_SOURCE_DIR) / "content");
    const auto dir = std::filesystem::path(SNIPER_SOURCE_DIR) / "fuzz/regressions";
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        fuzzinput::loadScene(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), base);
        ++replayed;
    }
    // An empty folder would otherwise pass without replaying anything.
    EXPECT_GT(replayed, 0);
}

TEST(FuzzInput, AnInputCarriesASceneAndMayReplaceTemplatesAndTheBuild) {
    auto files = fuzzinput::splitInput("[{\"name\": \"A\"}]\n#file templates/Fire.json\n{}\n#file build.json\n{\"x\": 1}"
                                       "\n#file ../etc/passwd\nno\n#file scenes/Other.json\nno");
    // The scene and the two permitted files. The other two names are dropped, and the newline
    // before a marker belongs to the marker, not to the text.
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(files["scenes/Fuzz.json"], "[{\"name\": \"A\"}]");
    EXPECT_EQ(files["templates/Fire.json"], "{}");
    EXPECT_EQ(files["build.json"], "{\"x\": 1}");
}

}  // namespace
