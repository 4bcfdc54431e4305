// The command line as a player or a script uses it: help and version, how
// many frames a run takes, scenes by name or index, and what --quiet keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/Problems.h"

namespace {

namespace fs = std::filesystem;

// Parses arguments that are expected to be valid. A refusal fails the test with the parser's own
// message and yields default options, so the caller never dereferences an empty result.
app::Options parsed(const std::vector<std::string>& args) {
    std::string error;
    auto o = app::parseOptions(args, error);
    EXPECT_TRUE(o) << error;
    return o ? *o : app::Options{};
}

TEST(CommandLine, ShortHelpAndVersionAreOptions) {
    EXPECT_TRUE(parsed({"-h"}).help);
    EXPECT_TRUE(parsed({"--help"}).help);
    EXPECT_TRUE(parsed({"--version"}).version);
    // A search that may start no later than position 0 can match only at the front, so this checks
    // that the line begins with the name.
    EXPECT_EQ(app::versionLine().rfind("sniperpost ", 0), 0u);
    EXPECT_NE(app::usage().find("--version"), std::string::npos);
    EXPECT_NE(app::usage().find("-h"), std::string::npos);
}

TEST(CommandLine, HowManyFramesARunTakes) {
    // replayFrames stands in for the length of the recording, which framesToRun is handed as a
    // plain number.
    struct Case {
        std::vector<std::string> args;
        int replayFrames;
        int expected;
    };
    const Case cases[] = {
        {{"--headless"}, 0, app::kDefaultRunFrames},
        {{"--headless", "--frames", "30"}, 0, 30},
        {{"--headless", "--replay", "r.txt"}, 240, 240},             // exactly what was recorded
        {{"--headless", "--replay", "r.txt", "--frames", "50"}, 240, 50},  // unless --frames says otherwise
        {{"--replay", "r.txt"}, 240, 240},                           // the window too
        {{"--headless", "--screenshot", "x.png"}, 0, app::kDefaultRunFrames},
        {{"--screenshot", "x.png"}, 0, app::kDefaultRunFrames},      // a screenshot run stops
        {{"--screenshot", "x.png", "--frames", "5"}, 0, 5},
        {{}, 0, -1},                                                 // the window plays until quit
    };
    for (const Case& c : cases) {
        // The arguments are joined again for the failure message, which tells the rows of the
        // table apart.
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(app::framesToRun(parsed(c.args), c.replayFrames), c.expected) << line;
    }
}

// ---- the program ---------------------------------------------------------------

struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit by itself, for example when a
    // signal ended it.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built program through the shell and collects what it prints. SNIPERPOST_BIN must be
// set, since a std::string cannot be made from a null pointer; the fixture's SetUp skips the test
// before that can happen. The shell splits args at spaces, so they are written as on a command
// line.
ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(std::getenv("SNIPERPOST_BIN")) + " " + args + " 2>&1";
    // The deleter closes the pipe if appending the output throws.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.output.append(buf, n);
    // The pipe is read to its end before this. release gives up ownership, so pclose runs once and
    // its status can be kept.
    int rc = pclose(pipe.release());
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

// Cuts out the 16 characters after the last "state hash: ", a label 12 characters long. The answer
// is empty when there is none, so tests check for that before comparing: two missing hashes would
// be equal.
std::string hashOf(const ProgramRun& r) {
    auto at = r.output.rfind("state hash: ");
    return at == std::string::npos ? std::string() : r.output.substr(at + 12, 16);
}

// Position of the scene in the build manifest, counted from 0; -1 when the manifest cannot be read
// or has no such name.
int indexOfScene(const std::string& name) {
    platform::DirectoryFiles files(std::string(SNIPER_SOURCE_DIR) + "/content");
    platform::Problems problems;
    auto manifest = platform::readBuildManifest(files, problems);
    if (!manifest) return -1;
    for (size_t i = 0; i < manifest->scenes.size(); ++i)
        if (manifest->scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

struct CommandLineProgram : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        // The process id and test name keep tests that run side by side out of each other's files.
        // What an earlier run left under the same name is removed first.
        dir = fs::temp_directory_path() / ("sniperpost-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, and then dir was never set.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Starts with a space so it can be appended to other arguments. Runs within one test take
    // different names, so what one run stores cannot change the next.
    std::string dataDir(const std::string& name) { return " --data-dir " + (dir / name).string(); }
    // A look drag that is still turning the view at frame 40; answers the file.
    std::string lookDrag() {
        std::ofstream script(dir / "look.txt");
        script << "2 touch-down 0 900 360\n";
        // The finger moves 6 further each frame, from 906 at frame 3 to 1128 at frame 40, and is
        // never lifted. Frame 40 is the last line, which fixes the length of the recording.
        for (int f = 3; f <= 40; ++f) script << f << " touch-move 0 " << 900 + 6 * (f - 2) << " 360\n";
        return (dir / "look.txt").string();
    }
};

TEST_F(CommandLineProgram, VersionAndShortHelp) {
    ProgramRun version = runProgram("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("sniperpost ", 0), 0u) << version.output;
    ProgramRun help = runProgram("-h");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("usage: sniperpost"), std::string::npos) << help.output;
}

TEST_F(CommandLineProgram, AWrongSceneNameListsTheScenesEvenWhenQuiet) {
    // The name is misspelt on purpose; the right spelling must then turn up in the list beside its
    // index.
    ProgramRun r = runProgram("--headless --quiet --frames 1 --scene Rnage" + dataDir("a"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no scene named \"Rnage\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the scenes are: 0 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(std::to_string(indexOfScene("Range")) + " Range"), std::string::npos) << r.output;
}

TEST_F(CommandLineProgram, QuietHidesTheGamesLogButNotItsErrors) {
    ProgramRun loud = runProgram("--headless --verbose --frames 5 --scene Range" + dataDir("a"));
    ProgramRun quiet = runProgram("--headless --quiet --frames 5 --scene Range" + dataDir("b"));
    // The loud run proves that this text is logged at all; without it, its absence from the quiet
    // run would show nothing.
    EXPECT_NE(loud.output.find("FPSCamGunHandle60"), std::string::npos) << loud.output;
    EXPECT_EQ(quiet.output.find("FPSCamGunHandle60"), std::string::npos) << quiet.output;
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir / "broken.txt") << "3 touch-sideways 0\n";
    ProgramRun bad = runProgram("--headless --quiet --frames 5 --scene Range --input " + (dir / "broken.txt").string() +
                                dataDir("c"));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("broken.txt"), std::string::npos) << "the reason still shows: " << bad.output;
}

TEST_F(CommandLineProgram, TheSceneOptionTakesAnIndex) {
    // Looked up rather than written as a number, so reordering the scenes does not break the test.
    const int range = indexOfScene("Range");
    ASSERT_GE(range, 0);
    ProgramRun byName = runProgram("--headless --quiet --frames 30 --state-hash --scene Range" + dataDir("a"));
    ProgramRun byIndex =
        runProgram("--headless --quiet --frames 30 --state-hash --scene " + std::to_string(range) + dataDir("b"));
    ASSERT_EQ(byIndex.exitCode, 0) << byIndex.output;
    ASSERT_FALSE(hashOf(byName).empty()) << byName.output;
    EXPECT_EQ(hashOf(byIndex), hashOf(byName));
}

// A screenshot run draws through the window: its scripted input plays there
// as it does headless (it used to be dropped without a word).
TEST_F(CommandLineProgram, AScreenshotRunPlaysItsScriptedInput) {
    // Scene, seed and frame count are shared, so the input is what sets the two hashes apart. The
    // 40 frames end with the drag's last move.
    const std::string common = " --headless --quiet --state-hash --scene Range --seed 3 --frames 40";
    const std::string shot = " --screenshot " + (dir / "shot.png").string();
    const std::string input = " --input " + lookDrag();
    ProgramRun drawnStill = runProgram(common + shot + dataDir("a"));
    // Any failure of this first drawn run counts as a machine that cannot draw. Once it has
    // passed, the second run has to succeed.
    if (drawnStill.exitCode != 0) GTEST_SKIP() << "no GL context: " << drawnStill.output;
    ProgramRun drawnLooking = runProgram(common + shot + input + dataDir("b"));
    ASSERT_EQ(drawnLooking.exitCode, 0) << drawnLooking.output;
    ASSERT_FALSE(hashOf(drawnLooking).empty()) << drawnLooking.output;
    EXPECT_NE(hashOf(drawnLooking), hashOf(drawnStill)) << "the look drag turned the view";
}

TEST_F(CommandLineProgram, AReplayRunsTheFramesItRecorded) {
    // A look drag that is still turning the view when the recording ends.
    const std::string look = lookDrag();
    const std::string common = " --headless --quiet --state-hash --scene Range --seed 3";
    // Gets no --frames, so its length has to come from the script, whose last entry is at frame
    // 40. The other two runs play the same file as plain input for a stated number of frames.
    ProgramRun replay = runProgram(common + " --replay " + look + dataDir("a"));
    ProgramRun forty = runProgram(common + " --frames 40 --input " + look + dataDir("b"));
    ProgramRun longer = runProgram(common + " --frames 60 --input " + look + dataDir("c"));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ASSERT_FALSE(hashOf(replay).empty()) << replay.output;
    EXPECT_EQ(hashOf(replay), hashOf(forty));
    // Guards the comparison above: if 60 frames gave the same hash as 40, equal hashes would say
    // nothing about the length of the replay.
    EXPECT_NE(hashOf(replay), hashOf(longer)) << "the view was still turning: frame counts tell apart";
}

}  // namespace
