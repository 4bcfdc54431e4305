// The program itself plays the range headless for 600 frames and finishes
// clean: exit code 0 and nothing on its error stream.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// The closing line of a headless run in which nobody played.
constexpr const char* kIdleSummary = "summary: scene Range, running, 10.0 game s, 0 shots, 0 hits, 0 kills, 0 coins";

struct ProgramRun {
    int exitCode = -1;
    std::vector<std::string> out;  // info lines
    std::vector<std::string> err;  // warnings and errors
};

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HeadlessRangeTest : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        dir = fs::temp_directory_path() / ("sniperpost-range-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    ProgramRun runRange(const fs::path& data, const std::string& extra = " --verbose") {
        std::string cmd = std::string(std::getenv("SNIPERPOST_BIN")) + " --headless --scene Range --frames 600" +
                          extra + " --data-dir '" + data.string() + "' >'" +
                          (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        int rc = std::system(cmd.c_str());
        ProgramRun r;
        r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = linesOf(dir / "out.txt");
        r.err = linesOf(dir / "err.txt");
        return r;
    }
};

TEST_F(HeadlessRangeTest, AFreshPlayerGetsTheFirstPackAndRunsTheRangeClean) {
    ProgramRun r = runRange(dir / "fresh");
    EXPECT_EQ(r.exitCode, 0);
    // The range stores pack 1 for a player who never met the menu, as its
    // Play button would, so the gun handle arms it and nothing complains.
    EXPECT_TRUE(r.err.empty()) << ::testing::PrintToString(r.err);
    EXPECT_EQ(r.out, (std::vector<std::string>{"FPSCamGunHandle60", kIdleSummary}));
    auto store = platform::PrefStore::open(dir / "fresh" / "prefs.db");
    EXPECT_EQ(store->getInt("Player1"), 1);
}

TEST_F(HeadlessRangeTest, WithoutVerboseTheGamesLinesGoToTheLogFileAndQuietStillShowsErrors) {
    ProgramRun plain = runRange(dir / "plain", "");
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_TRUE(plain.err.empty()) << ::testing::PrintToString(plain.err);
    EXPECT_EQ(plain.out, std::vector<std::string>{kIdleSummary}) << "the terminal gets the summary alone";
    const auto logged = linesOf(dir / "plain" / "sniperpost.log");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "info: FPSCamGunHandle60"), logged.end())
        << ::testing::PrintToString(logged);

    // --quiet keeps the terminal for errors, and never hides one.
    ProgramRun quiet = runRange(dir / "quiet", " --quiet --scene NoSuchPlace");
    EXPECT_NE(quiet.exitCode, 0);
    ASSERT_FALSE(quiet.err.empty());
    EXPECT_NE(quiet.err.front().find("NoSuchPlace"), std::string::npos) << quiet.err.front();
}

TEST_F(HeadlessRangeTest, APlayerWithARiflePackRunsTheRangeWithoutAnyComplaint) {
    fs::create_directories(dir / "armed");
    {
        auto store = platform::PrefStore::open(dir / "armed" / "prefs.db");
        store->setInt("Player1", 3);
        store->save();
    }
    ProgramRun r = runRange(dir / "armed");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.empty()) << ::testing::PrintToString(r.err);
    // The armed pack logs the view camera's field of view.
    EXPECT_EQ(r.out, (std::vector<std::string>{"FPSCamGunHandle60", kIdleSummary}));
    // the player's own choice stands
    EXPECT_EQ(platform::PrefStore::open(dir / "armed" / "prefs.db")->getInt("Player1"), 3);
}

}  // namespace
