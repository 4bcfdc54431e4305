// Keeps the preference store on disk while the game runs, so a killed or
// crashed game loses at most the last moment of play.
//
// - Changes are coalesced: the first change after a save starts a short
//   wait, and one commit then writes everything changed meanwhile. A frame
//   that changed nothing does no I/O.
// - Some moments save at once: a scene load, the game pausing (time scale
//   dropping to 0, or a pause signal of the game rising), the window losing
//   focus and a shutdown request (saveNow()).
// - A failed save is retried later, waiting longer after each failure so a
//   store that stays locked does not stall every frame.
//
// Game code that must not lose a moment (a level's clear flag, an unlock, a
// purchase) calls engine.prefs().save() right after writing: that commits at
// once and needs no autosave.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class PrefsAutosave : public EngineSystem {
public:
    // Seconds on a clock that never goes back; wall-clock time, not game
    // time, because a pause or a fast headless run must not delay a save.
    using Clock = std::function<double()>;

    // How long changes wait to be coalesced into one commit. Kept well below
    // a second so a change is on disk within one second of being made.
    static constexpr double kCoalesceSeconds = 0.25;
    static constexpr double kFirstRetrySeconds = 0.5;
    static constexpr double kLongestRetrySeconds = 30.0;

    explicit PrefsAutosave(Engine& engine, Clock clock = {});

    // A flag of the game that means "paused"; its rising edge saves at once.
    void addPauseSignal(std::function<bool()> paused);

    // Writes pending changes now (shutdown, focus loss). True when nothing
    // is left unsaved.
    bool saveNow();

    // Failed attempts since the last good save.
    int failuresInARow() const { return failures_; }

    SystemPhase phase() const override { return SystemPhase::EndOfFrame; }
    void endFrame() override;
    void sceneUnloaded() override;

private:
    bool pauseBegan();
    void trySave(double now);

    Engine& engine_;
    Clock clock_;
    std::vector<std::function<bool()>> pauseSignals_;
    std::vector<bool> signalWasUp_;
    bool wasStopped_ = false;  // time scale was 0 at the last frame's end
    double dueAt_ = -1;        // when the pending changes are written; -1: nothing waits
    double retryDelay_ = kFirstRetrySeconds;
    int failures_ = 0;
};

}  // namespace platform
