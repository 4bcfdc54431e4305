// The command line: every option, bad values and unknown options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Options.h"

namespace {

// Checks the option parser directly and then the exit codes of the built program. The parser tests
// go through this helper, which turns literal arguments into strings and hands over the error text
// only when asked, so a test of good input can leave it out. The program tests run the real binary
// through the shell and are skipped when the environment does not name one.
std::optional<app::Options> parse(const std::vector<const char*>& args, std::string* err = nullptr) {
    std::vector<std::string> v(args.begin(), args.end());
    std::string e;
    auto o = app::parseOptions(v, e);
    if (err) *err = e;
    return o;
}

TEST(Options, ReadsTheHeadlessRunnersOptions) {
    auto o = parse({"--headless", "--frames", "600", "--fps", "30", "--seed", "7", "--data-dir", "/tmp/x", "--scene",
                    "Range", "--windowed", "800x600"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 600);
    EXPECT_EQ(o->fps, 30.f);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->scene, "Range");
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
}

TEST(Options, ValidateTakesAnOptionalFolder) {
    auto a = parse({"--validate"});
    ASSERT_TRUE(a && a->validate);
    // The option without a folder gives an empty string, while an absent option leaves the
    // optional unset. Code that reads it must keep the two apart.
    EXPECT_EQ(*a->validate, "");
    auto b = parse({"--validate", "content", "--quiet"});
    ASSERT_TRUE(b && b->validate);
    EXPECT_EQ(*b->validate, "content");
    EXPECT_TRUE(b->quiet);
}

TEST(Options, BadInputIsOneClearError) {
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--frames"}, "needs a value N"},
        {{"--frames", "-3"}, "bad value \"-3\" for --frames"},
        {{"--frames", "12abc"}, "bad value \"12abc\""},
        {{"--fps", "0"}, "bad value \"0\" for --fps"},
        {{"--fps", "nan"}, "bad value \"nan\""},
        {{"--windowed", "800"}, "bad value \"800\" for --windowed"},
        {{"--seed", "x"}, "bad value \"x\" for --seed"},
    };
    for (const auto& [args, msg] : cases) {
        std::string err;
        EXPECT_FALSE(parse(args, &err));
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_NE(err.find(msg), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos);
    }
}

TEST(Options, HelpListsEveryOption) {
    std::string u = app::usage();
    for (const char* opt : {"--headless", "--frames", "--fps", "--seed", "--data-dir", "--scene", "--validate",
                            "--screenshot", "--record", "--replay", "--windowed", "--fullscreen", "--help"})
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

// The program itself: exit codes of the runner.
int runProgram(const std::string& args) {
    const char* bin = std::getenv("SNIPERPOST_BIN");
    // -1 is not an exit status a program can return, so it matches none of the expected codes. A
    // program killed by a signal gives the same answer below.
    if (!bin) return -1;
    int rc = std::system((std::string(bin) + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Program, ExitCodesOfTheRunner) {
    if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
    // The process id keeps test programs that run at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("sniperpost-opts-" + std::to_string(::getpid()));
    EXPECT_EQ(runProgram("--help"), 0);
    // A bad command line ends with 2, whether the option is unknown or its value is.
    EXPECT_EQ(runProgram("--nope"), 2);
    EXPECT_EQ(runProgram("--frames abc"), 2);
    EXPECT_EQ(runProgram("--headless --frames 5 --data-dir " + dir.string()), 0);
    // the store is created at start-up
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    std::filesystem::remove_all(dir);
}

}  // namespace
