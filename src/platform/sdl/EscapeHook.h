// EscapeHook: calls the app's action (the level's pause) in the frame the
// Escape key goes down, or the controller's pause button (Start), right
// after the Input applied the frame's events.
// Because it reads the Input rather than the window, a replayed recording
// pauses in the same frame as the run it was recorded from, windowed or
// headless. Add it after the Input.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PadInput.h"

namespace platform {

class EscapeHook : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Logic; }
    EscapeHook(Engine& engine, std::function<void()> action) : engine_(engine), action_(std::move(action)) {}

    void setAction(std::function<void()> action) { action_ = std::move(action); }

    void beginFrame() override {
        Input* input = engine_.findSystem<Input>();
        if (!action_ || !input) return;
        input->beginFrame();  // applies the frame's events if the Input has not yet
        PadInput* pad = engine_.findSystem<PadInput>();
        if (pad) pad->beginFrame();
        bool start = pad && pad->getActionDown(PadAction::Pause);
        if (!input->getKeyDown("escape") && !start) return;
        trigger();
    }

    // Does what Escape does (the controller's B on a screen without a Back).
    void trigger() {
        if (!action_) return;
        try {
            action_();
        } catch (const std::exception& e) {
            Log::error(std::string("the Escape action failed: ") + e.what());
        }
    }

private:
    Engine& engine_;
    std::function<void()> action_;
};

}  // namespace platform
