// SIGTERM, SIGHUP and SIGINT (a session ending, a terminal closing, Ctrl-C)
// close the game the clean way: the frame ends, the progress is saved and
// the program exits as if the player had quit.
//
// The signals are blocked while the game runs and picked up once a frame,
// so no handler runs in the middle of a save and nothing but the game
// thread ever sees them.
#pragma once

#include <signal.h>

#include <optional>

#include "platform/core/Engine.h"

namespace app {

class ShutdownSignals {
public:
    // Blocks the signals for this thread and every thread started after it;
    // make it before the engine starts its own threads (sound).
    ShutdownSignals();
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // The first of the signals that arrived since the last call, if any.
    std::optional<int> take();

    // "SIGTERM" and the like.
    static const char* nameOf(int signal);

private:
    sigset_t watched_{};
    sigset_t previous_{};
};

// Once a frame: a signal that arrived saves the progress at once and asks
// the game to quit (the window and the headless runner both stop on it).
class ShutdownOnSignal : public platform::EngineSystem {
public:
    ShutdownOnSignal(platform::Engine& engine, ShutdownSignals& signals);
    platform::SystemPhase phase() const override { return platform::SystemPhase::EndOfFrame; }
    void endFrame() override;
    std::optional<int> received() const { return received_; }

private:
    platform::Engine& engine_;
    ShutdownSignals& signals_;
    std::optional<int> received_;
};

}  // namespace app
