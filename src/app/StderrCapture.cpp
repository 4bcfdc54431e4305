/*
 * Points the standard error descriptor at a temporary file, then puts the real one back and logs
 * the captured text line by line. Working on the descriptor also catches libraries that bypass
 * stderr.
 */
#include "app/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace app {

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    char name[] = "/tmp/sniperpost-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0) return;  // nothing captured: the lines stay on the terminal
    // The open descriptor keeps the nameless file alive, so nothing is left behind even after a
    // crash.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(file_);
        saved_ = file_ = -1;
    }
}

StderrCapture::~StderrCapture() {
    if (file_ < 0) return;
    std::fflush(stderr);
    // Restored before any logging, so log lines written to standard error reach the real one.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text;
    char buffer[4096];
    lseek(file_, 0, SEEK_SET);
    for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(file_);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) platform::Log::info(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace app
