// The command line of sniperpost.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    bool quiet = false;       // the terminal shows errors only
    bool verbose = false;     // the terminal shows every log line
    bool stateHash = false;   // print a fingerprint of the final state
    bool realTime = false;    // headless frames paced to the wall clock
    bool autoplay = false;    // the level bot plays
    int frames = -1;  // -1: run until the game quits (the window) or 600 frames (headless)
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

}  // namespace app
