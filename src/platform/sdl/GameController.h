// GameController: SDL's game controllers for the PadInput. It opens every
// controller SDL reports (those plugged in at start come as "added" too),
// closes one when it is pulled out, and turns its axis and button events
// into PadInput values: sticks -1..1 with y up, triggers 0..1.
//
// The window owns one and hands it every SDL event; the game controller
// subsystem must be initialised (open() does it when it is not).
#pragma once

#include <SDL.h>

#include <map>

namespace platform {

class PadInput;

class GameController {
public:
    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;
    ~GameController();

    // Starts SDL's game controller subsystem and opens the controllers
    // already there (SDL announces them only to its first user); false (and
    // a warning in the log) when it cannot, and the game plays on without.
    bool open(PadInput* pad);
    // True when the event was a controller's (whether or not `pad` is set).
    bool handle(const SDL_Event& event, PadInput* pad);
    // Lets go of every stick, trigger and button (the window lost focus).
    void releaseAll(PadInput* pad);

    size_t controllersOpen() const { return controllers_.size(); }

private:
    void added(int deviceIndex, PadInput* pad);
    void removed(SDL_JoystickID id, PadInput* pad);

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool subsystem_ = false;
};

}  // namespace platform
