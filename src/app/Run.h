#pragma once

#include "app/Options.h"

namespace app {

// Runs the program as the options say; returns the exit code.
int run(const Options& options);

}  // namespace app
