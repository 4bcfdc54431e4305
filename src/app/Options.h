// The command line of sniperpost.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool quiet = false;       // the terminal shows errors only
    bool verbose = false;     // the terminal shows every log line
    bool stateHash = false;   // print a fingerprint of the final state
    bool realTime = false;    // headless frames paced to the wall clock
    bool autoplay = false;    // the level bot plays
    int frames = -1;  // -1: see framesToRun
    float fps = 60.f;
    unsigned long long seed = 1;
    std::string dataDir;      // empty: the user's data folder
    std::string scene;        // name or index; empty: index 0
    std::string contentDir;   // empty: the content folder next to the program or source tree
    std::optional<std::string> validate;  // --validate [DIR]
    std::string screenshot;   // --screenshot FILE
    std::string record;       // --record FILE
    std::string replay;       // --replay FILE
    std::string input;        // --input FILE: scripted input for the headless runner
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool windowedSizeGiven = false;
};

// Parses argv. On a bad option or value returns nullopt and sets `error` to
// one line naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// "sniperpost <version>".
std::string versionLine();

// Frames a headless run or a screenshot run takes when --frames is not given.
constexpr int kDefaultRunFrames = 600;
// The frames to run: --frames when given; else a replay's recorded frames; else
// kDefaultRunFrames for headless and screenshot runs; -1 (until the game
// quits) for the window. `replayFrames` is the replay's length, 0 without one.
int framesToRun(const Options& options, int replayFrames);

}  // namespace app
