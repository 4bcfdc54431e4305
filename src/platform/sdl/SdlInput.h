// Turns SDL's events into the Input's raw events (InputEvent.h): touches
// (fingers numbered from 1, as the mouse is finger 0), mouse motion,
// buttons and wheel, and keys by their lower-case names. Positions become
// screen space: pixels, origin bottom-left.
//
// It remembers what is held, so that when the window loses focus every
// finger can be cancelled and every key and button let go: nothing stays
// pressed while the player is away.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"

namespace platform {

// "left shift", "space", "a", "escape", ... (SDL's key name, lower case).
std::string keyName(SDL_Keycode key);

class SdlInput {
public:
    // The input events one SDL event stands for (none for the rest).
    std::vector<InputEvent> translate(const SDL_Event& event, const Screen& screen);
    // Cancels every finger and releases every key and button held now.
    std::vector<InputEvent> releaseAll();

    size_t fingersDown() const { return fingers_.size(); }

private:
    int fingerFor(SDL_FingerID id);

    std::map<SDL_FingerID, int> fingers_;
    std::set<std::string> keys_;
    std::set<int> buttons_;
};

}  // namespace platform
