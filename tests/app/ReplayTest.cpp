// A recorded session on the range, replayed headless, ends in the same
// state every time (objects, counters and stored values).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(std::getenv("SNIPERPOST_BIN")) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.output.append(buf, n);
    int rc = pclose(pipe.release());
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

std::string hashOf(const ProgramRun& r) {
    auto at = r.output.rfind("state hash: ");
    return at == std::string::npos ? std::string() : r.output.substr(at + 12, 16);
}

struct ReplayTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        dir = fs::temp_directory_path() / ("sniperpost-replay-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A fresh player each run: the store is part of the fingerprint.
    std::string common(const std::string& data) {
        return "--headless --quiet --scene Range --frames 420 --seed 11 --state-hash --data-dir " + (dir / data).string();
    }
};

TEST_F(ReplayTest, ARecordedRangeSessionReplaysToTheSameState) {
    // Look around with drags on the right half, tap the left half, and
    // press where the fire and zoom buttons sit on the right.
    std::ofstream(dir / "session.txt") << "10 touch-down 0 900 360\n"
                                          "11 touch-move 0 930 350\n"
                                          "12 touch-move 0 960 345\n"
                                          "40 touch-up 0\n"
                                          "60 touch-down 1 1180 160\n"
                                          "64 touch-up 1\n"
                                          "120 touch-down 2 1180 420\n"
                                          "124 touch-up 2\n"
                                          "150 touch-down 0 300 300\n"
                                          "151 touch-move 0 260 310\n"
                                          "170 touch-up 0\n"
                                          "200 touch-down 1 1180 160\n"
                                          "204 touch-up 1\n";
    ProgramRun recorded = runProgram(common("a") + " --input " + (dir / "session.txt").string() + " --record " +
                              (dir / "recorded.txt").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(fs::exists(dir / "recorded.txt"));
    ProgramRun first = runProgram(common("b") + " --replay " + (dir / "recorded.txt").string());
    ProgramRun second = runProgram(common("c") + " --replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_FALSE(hashOf(first).empty()) << first.output;
    EXPECT_EQ(hashOf(first), hashOf(second));
    EXPECT_EQ(hashOf(first), hashOf(recorded));
    // and the session did something: a run without input ends elsewhere
    ProgramRun idle = runProgram(common("d"));
    EXPECT_NE(hashOf(idle), hashOf(first));
}

}  // namespace
