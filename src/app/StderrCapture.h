// StderrCapture: while it lives, what libraries write to standard error (the
// sound stack's probing of devices that are not there: ALSA's card lookups,
// the runtime-folder complaints) goes into the game's log as info lines
// instead of the terminal. The log file keeps them for a bug report;
// --verbose shows them.
#pragma once

namespace app {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    int saved_ = -1;  // the real standard error while capturing
    int file_ = -1;   // where the capture goes
};

}  // namespace app
