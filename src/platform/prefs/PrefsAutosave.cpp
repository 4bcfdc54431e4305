/*
 * Decides at the end of each frame whether pending preference changes are committed, and spaces
 * out retries when a commit fails. endFrame() looks for a starting pause first and then follows
 * the deadline in dueAt_, while saveNow() and sceneUnloaded() skip that deadline. They all end in
 * trySave(), which alone updates the failure count and retry delay.
 */
#include "platform/prefs/PrefsAutosave.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/prefs/PrefStore.h"

namespace platform {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PrefsAutosave::PrefsAutosave(Engine& engine, Clock clock)
    : engine_(engine), clock_(clock ? std::move(clock) : Clock(steadySeconds)) {
    wasStopped_ = engine_.time().timeScale() == 0.f;
}

void PrefsAutosave::addPauseSignal(std::function<bool()> paused) {
    // Sampled on registration, so a signal that is already up does not count as rising. Both
    // vectors share one index.
    signalWasUp_.push_back(paused());
    pauseSignals_.push_back(std::move(paused));
}

bool PrefsAutosave::saveNow() {
    trySave(clock_());
    return !engine_.prefs().hasUnsavedChanges();
}

void PrefsAutosave::trySave(double now) {
    PrefStore& prefs = engine_.prefs();
    if (!prefs.hasUnsavedChanges()) {
        dueAt_ = -1;
        return;
    }
    if (prefs.save()) {
        dueAt_ = -1;
        failures_ = 0;
        retryDelay_ = kFirstRetrySeconds;
        return;
    }
    ++failures_;
    // Repeated failures wait 0.5, 1, 2, 4, 8 and 16 seconds, then 30 each time.
    dueAt_ = now + retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
}

bool PrefsAutosave::pauseBegan() {
    bool began = false;
    bool stopped = engine_.time().timeScale() == 0.f;
    if (stopped && !wasStopped_) began = true;
    wasStopped_ = stopped;
    // No early exit: each signal is polled so its stored state stays current for the next frame.
    for (size_t i = 0; i < pauseSignals_.size(); ++i) {
        bool up = pauseSignals_[i]();
        if (up && !signalWasUp_[i]) began = true;
        signalWasUp_[i] = up;
    }
    return began;
}

void PrefsAutosave::endFrame() {
    const double now = clock_();
    if (pauseBegan()) {
        trySave(now);
        return;
    }
    if (!engine_.prefs().hasUnsavedChanges()) {
        dueAt_ = -1;
        return;
    }
    // Set only when nothing waits, so further changes neither postpone the commit nor cut a retry
    // delay short.
    if (dueAt_ < 0) dueAt_ = now + kCoalesceSeconds;
    if (now >= dueAt_) trySave(now);
}

void PrefsAutosave::sceneUnloaded() { trySave(clock_()); }

}  // namespace platform
