/*
 * Keeps one open SDL handle per connected controller, keyed by SDL's instance id, and passes the
 * controllers' input on to a PadInput. open() starts the subsystem the events come from; after
 * that handle() routes them. Device events go to added() and removed(), which change the map,
 * while axis and button events are translated by the helpers at the top and passed on when their
 * id is in the map. The PadInput is lent for each call and may be null: the handles are then still
 * kept up to date.
 */
#include "platform/sdl/GameController.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/input/PadInput.h"

namespace platform {

namespace {

PadAxis padAxis(Uint8 sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        // Count is the answer for an axis that has no PadAxis of its own.
        default: return PadAxis::Count;
    }
}

PadButton padButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

// SDL's axes run -32768..32767 with y down; the game's sticks have y up.
float axisValue(PadAxis axis, Sint16 raw) {
    // The halves are divided separately because the raw range is lopsided: -32768 becomes exactly
    // -1 and 32767 exactly 1. A trigger, which SDL reports from 0 to 32767, therefore lands in
    // 0..1.
    float v = raw < 0 ? raw / 32768.f : raw / 32767.f;
    // A stick pushed fully up reads -32768, becomes -1 above and leaves here as 1.
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v;
}

}  // namespace

// The handles are closed while the subsystem still runs. SDL counts its initialisations, so the
// quit is made only to match a successful open().
GameController::~GameController() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameController::open(PadInput* pad) {
    // A second call changes nothing, which keeps SDL's count at one for this object. After a
    // failure the flag is still false, so a later call tries again.
    if (subsystem_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warning(std::string("game controllers are not available: ") + SDL_GetError());
        return false;
    }
    subsystem_ = true;
    // The loop runs over device indices, which shift as controllers come and go; added() turns
    // each into the lasting instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) added(i, pad);
    return true;
}

void GameController::added(int deviceIndex, PadInput* pad) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("a game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {  // already opened at start, and announced now
        // SDL counts the opens of one device, so this gives back only the extra one and the handle
        // in the map stays valid.
        SDL_GameControllerClose(controller);
        if (pad) pad->connect(id);
        return;
    }
    controllers_[id] = controller;
    // SDL may have no name and return null, which must not reach std::string.
    const char* name = SDL_GameControllerName(controller);
    Log::info(std::string("game controller connected: ") + (name ? name : "unnamed"));
    if (pad) pad->connect(id);
}

void GameController::removed(SDL_JoystickID id, PadInput* pad) {
    auto it = controllers_.find(id);
    // A device that was never opened here, such as a plain joystick, is not reported to the pad
    // either.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    Log::info("game controller disconnected");
    if (pad) pad->disconnect(id);
}

bool GameController::handle(const SDL_Event& e, PadInput* pad) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, in a removed event an instance id,
            // hence the different parameters of the two methods.
            added(e.cdevice.which, pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(e.cdevice.which, pad);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis = padAxis(e.caxis.axis);
            if (pad && controllers_.count(e.caxis.which)) pad->setAxis(e.caxis.which, axis, axisValue(axis, e.caxis.value));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // An ignored event still counts as handled, so the caller does not try it as other
            // input.
            if (!pad || !controllers_.count(e.cbutton.which)) return true;
            PadButton button = padButton(e.cbutton.button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) pad->pressButton(e.cbutton.which, button);
            else pad->releaseButton(e.cbutton.which, button);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

void GameController::releaseAll(PadInput* pad) {
    if (!pad) return;
    for (const auto& [id, controller] : controllers_) {
        // The triggers are axes too, so zeroing the axes covers them. The button loop can stop
        // before LeftTrigger because padButton() never yields it. The controllers themselves stay
        // open.
        for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) pad->setAxis(id, static_cast<PadAxis>(a), 0.f);
        for (int b = 0; b < static_cast<int>(PadButton::LeftTrigger); ++b)
            pad->releaseButton(id, static_cast<PadButton>(b));
    }
}

}  // namespace platform
