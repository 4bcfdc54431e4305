/*
 * Blocks three signals so that they stay pending until take() collects one without waiting.
 * ShutdownOnSignal asks for one at the end of each frame and, on the first, saves before it
 * requests the quit. It holds a reference to the ShutdownSignals object, which must outlive it.
 */
#include "app/ShutdownSignals.h"

#include <pthread.h>

#include <ctime>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsAutosave.h"
#include "platform/services/Services.h"

namespace app {

ShutdownSignals::ShutdownSignals() {
    sigemptyset(&watched_);
    sigaddset(&watched_, SIGTERM);
    sigaddset(&watched_, SIGHUP);
    sigaddset(&watched_, SIGINT);
    pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
}

// The mask belongs to a thread, so destroy this on the thread that made it. A watched signal still
// pending is delivered here if it was not blocked before.
ShutdownSignals::~ShutdownSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

std::optional<int> ShutdownSignals::take() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return std::nullopt;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (sigismember(&pending, signal) != 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const timespec now{0, 0};
        // The zero timeout makes this return at once. With SIGINT and SIGTERM both pending,
        // SIGTERM is returned and SIGINT waits for the next call.
        if (sigtimedwait(&one, nullptr, &now) == signal) return signal;
    }
    return std::nullopt;
}

const char* ShutdownSignals::nameOf(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

ShutdownOnSignal::ShutdownOnSignal(platform::Engine& engine, ShutdownSignals& signals)
    : engine_(engine), signals_(signals) {}

void ShutdownOnSignal::endFrame() {
    if (received_) return;
    received_ = signals_.take();
    if (!received_) return;
    platform::Log::info(std::string("received ") + ShutdownSignals::nameOf(*received_) + ": saving and closing");
    if (auto* autosave = engine_.findSystem<platform::PrefsAutosave>()) autosave->saveNow();
    if (auto* services = engine_.findSystem<platform::Services>()) services->app().requestQuit();
}

}  // namespace app
