// sniperpost: the desktop window, or the headless runner with --headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"

// Exit status is 2 for options that do not parse, with the reason on stderr, 0 after help or
// version, and otherwise whatever the run returns. Help wins when both are asked for.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sniperpost: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts(app::versionLine().c_str());
        return 0;
    }
    return app::run(*options);
}
