// A recorded session on the range, replayed headless, ends in the same
// state every time (objects, counters and stored values).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program in child processes and compares the state hashes they print. A test
// writes an input script, plays it with --input while --record saves the session, then plays the
// recording with --replay and expects the same hash. Each run gets its own data folder, because
// stored values count towards the hash. The last test checks instead which input files are
// refused.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// SNIPERPOST_BIN must be set, which SetUp makes sure of by skipping the test otherwise. Error
// output is merged into the captured text, so tests can look for warnings there. The exit code
// stays -1 if the pipe cannot be opened or the program did not exit normally.
ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(std::getenv("SNIPERPOST_BIN")) + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.output.append(buf, n);
    // release hands the pipe over so that it is closed exactly once, here, where the exit status
    // is needed. The unique_ptr closes it only if reading throws.
    int rc = pclose(pipe.release());
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

// Takes the 16 characters after the last "state hash: ", whose own length is the 12 added. The
// result is empty when the program printed none, and two empty results would compare equal, so
// tests check for that before relying on a match.
std::string hashOf(const ProgramRun& r) {
    auto at = r.output.rfind("state hash: ");
    return at == std::string::npos ? std::string() : r.output.substr(at + 12, 16);
}

struct ReplayTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        dir = fs::temp_directory_path() / ("sniperpost-replay-" + std::to_string(::getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // When SetUp skips, dir was never set, and there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A fresh player each run: the store is part of the fingerprint.
    std::string common(const std::string& data) {
        // Runs can only be compared when they share frame count, seed and scene, so these are
        // fixed here and only the data folder differs.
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
    // Two replays from two fresh folders: comparing them with each other shows that a replay is
    // repeatable, and comparing with the recorded run shows that it is faithful.
    ProgramRun first = runProgram(common("b") + " --replay " + (dir / "recorded.txt").string());
    ProgramRun second = runProgram(common("c") + " --replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    ASSERT_FALSE(hashOf(first).empty()) << first.output;
    EXPECT_EQ(hashOf(first), hashOf(second));
    EXPECT_EQ(hashOf(first), hashOf(recorded));
    // and the session did something: a run without input ends elsewhere
    ProgramRun idle = runProgram(common("d"));
    // Without this, a hash that ignored what the player did would pass the checks above.
    EXPECT_NE(hashOf(idle), hashOf(first));
}

TEST_F(ReplayTest, AControllerSessionIsRecordedAndReplaysToTheSameState) {
    // Walk and turn with the sticks, scope with the left trigger, fire with
    // the right one, and pause and resume with Start and A.
    std::ofstream(dir / "session.txt") << "5 pad-connect 0\n"
                                          "20 pad-axis 0 \"left y\" 1\n"
                                          "20 pad-axis 0 \"right x\" 0.8\n"
                                          "60 pad-axis 0 \"right x\" 0\n"
                                          "90 pad-axis 0 \"left y\" 0\n"
                                          "100 pad-axis 0 \"left trigger\" 1\n"
                                          "130 pad-axis 0 \"right trigger\" 1\n"
                                          "134 pad-axis 0 \"right trigger\" 0\n"
                                          "160 pad-axis 0 \"left trigger\" 0\n"
                                          "200 pad-down 0 start\n"
                                          "202 pad-up 0 start\n"
                                          "240 pad-down 0 a\n"
                                          "242 pad-up 0 a\n";
    ProgramRun recorded = runProgram(common("a") + " --input " + (dir / "session.txt").string() + " --record " +
                                     (dir / "recorded.txt").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::stringstream text;
    text << std::ifstream(dir / "recorded.txt").rdbuf();
    // The recording must keep the event with its frame number and value as the script gave them.
    // Equal hashes alone would not show which events were saved.
    EXPECT_NE(text.str().find("130 pad-axis 0 \"right trigger\" 1"), std::string::npos) << text.str();
    ProgramRun idle = runProgram(common("b"));
    ProgramRun replay = runProgram(common("c") + " --replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ASSERT_FALSE(hashOf(recorded).empty()) << recorded.output;
    EXPECT_EQ(hashOf(replay), hashOf(recorded));
    EXPECT_NE(hashOf(idle), hashOf(recorded)) << "the controller changed what happened";
}

TEST_F(ReplayTest, ARecordingKeepsItsSeedRateAndSceneAndAReplayFollowsThem) {
    // The stream is a temporary and closes at the end of this statement, so the whole script is on
    // disk before the program reads it.
    std::ofstream(dir / "session.txt") << "10 touch-down 0 900 360\n"
                                          "12 touch-move 0 960 345\n"
                                          "40 touch-up 0\n"
                                          "60 touch-down 1 1180 160\n"
                                          "64 touch-up 1\n";
    ProgramRun recorded = runProgram(common("a") + " --input " + (dir / "session.txt").string() + " --record " +
                                     (dir / "recorded.txt").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::ifstream in(dir / "recorded.txt");
    std::string header[4];
    // The four header lines come first in the recording and in this order. No --fps was given, so
    // the second one shows the default rate.
    for (auto& line : header) std::getline(in, line);
    EXPECT_EQ(header[0], "#! seed 11");
    EXPECT_EQ(header[1], "#! fps 60");
    EXPECT_EQ(header[2], "#! scene Range");
    EXPECT_EQ(header[3].rfind("#! version ", 0), 0u) << header[3];

    // Played back with another seed, rate and scene: it says so for each
    // and plays as recorded.
    ProgramRun replay = runProgram("--headless --quiet --frames 420 --state-hash --seed 5 --fps 30 --scene 0 "
                                   "--data-dir " + (dir / "b").string() + " --replay " + (dir / "recorded.txt").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    for (const char* said : {"recorded with seed 11, not 5", "recorded at 60", "recorded in scene \"Range\""})
        EXPECT_NE(replay.output.find(said), std::string::npos) << said << " in: " << replay.output;
    // The recording's seed, rate and scene win over the options. Had seed 5 or 30 frames a second
    // been used, the state would be expected to differ.
    EXPECT_EQ(hashOf(replay), hashOf(recorded));

    // A recording from another version of the game is played with a warning.
    std::string text;
    {
        std::ifstream again(dir / "recorded.txt");
        std::stringstream all;
        all << again.rdbuf();
        text = all.str();
    }
    // Replaces the version line from its marker up to the line end and leaves the other headers
    // and events alone, so the version is the only difference.
    text.replace(text.find("#! version "), text.find('\n', text.find("#! version ")) - text.find("#! version "),
                 "#! version 0.0.1");
    std::ofstream(dir / "old.txt") << text;
    ProgramRun old = runProgram(common("c") + " --replay " + (dir / "old.txt").string());
    EXPECT_EQ(old.exitCode, 0) << old.output;
    EXPECT_NE(old.output.find("recorded with version 0.0.1"), std::string::npos) << old.output;
}

TEST_F(ReplayTest, InputFilesMustBeRegularFilesWithinTheSizeCap) {
    // A plain open of a FIFO for reading waits until someone writes, and nobody does here. The
    // program has to turn it down without waiting, or this test would hang.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "big.txt");
        std::string line = "# " + std::string(1022, 'x') + "\n";
        // Each line is 1025 bytes, so the 33792 lines come to a little over 33 MiB, past the cap.
        // The block closes the stream, which puts the last bytes on disk before the first run.
        for (int i = 0; i < 33 * 1024; ++i) big << line;  // 33 MiB of comments
    }
    const struct {
        std::string file;
        const char* said;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {(dir / "fifo").string(), "not a regular file"},
        {dir.string(), "not a regular file"},
        {(dir / "big.txt").string(), "too large (over 32 MiB)"},
        {(dir / "absent.txt").string(), "cannot be read"},
    };
    // Both options are tried with each file, because a recording is read from disk just as a
    // script is and must meet the same limits.
    for (const auto& c : cases)
        for (const char* option : {" --input ", " --replay "}) {
            ProgramRun r = runProgram(common("x") + option + c.file);
            EXPECT_EQ(r.exitCode, 2) << option << c.file << ": " << r.output;
            EXPECT_NE(r.output.find(c.said), std::string::npos) << option << c.file << ": " << r.output;
        }
}

}  // namespace
