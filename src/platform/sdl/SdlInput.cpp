/*
 * Translates one SDL event at a time into zero, one or two InputEvents, while recording which
 * fingers, buttons and keys are down. translate() adds to that record on a press and takes from it
 * on a release; releaseAll() empties it. The events are only returned, so the caller has to feed
 * them on.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string keyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // The cast matters because tolower() is undefined for negative values, and bytes of a UTF-8
    // key name can be negative as plain char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

int SdlInput::fingerFor(SDL_FingerID id) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    // The lowest number no finger holds now, from 1 up (0 is the mouse).
    std::set<int> taken;
    for (const auto& [sdlId, number] : fingers_) taken.insert(number);
    // With 1 and 3 held the new finger becomes 2; with 1 and 2 held it becomes 3. A number is free
    // again once its finger lifts.
    int n = 1;
    while (taken.count(n)) ++n;
    fingers_[id] = n;
    return n;
}

std::vector<InputEvent> SdlInput::translate(const SDL_Event& e, const Screen& screen) {
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // SDL counts y down from the top: on a screen 720 high, y 100 becomes 620.
    auto fromWindow = [&](float x, float y) { return Vec2{x, h - y}; };
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            bool fresh = !fingers_.count(e.tfinger.fingerId);
            if (e.type == SDL_FINGERMOTION && fresh) return {};  // a finger we never saw come down
            int finger = fingerFor(e.tfinger.fingerId);
            // Finger positions come as fractions of the window. On 1280 by 720, (0.25, 0.25)
            // becomes (320, 540).
            Vec2 at{e.tfinger.x * w, (1.f - e.tfinger.y) * h};
            return {e.type == SDL_FINGERDOWN ? InputEvent::touchDown(finger, at) : InputEvent::touchMove(finger, at)};
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return {};
            int finger = it->second;
            fingers_.erase(it);
            return {InputEvent::touchUp(finger)};
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return {};  // the touch already came as a finger
            // The relative motion has its y negated as well, so that moving up is positive like
            // the position.
            return {InputEvent::mouseMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                          {static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)})};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return {};
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            // Extra mouse buttons have no number here and are dropped.
            if (button < 0) return {};
            Vec2 at = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                buttons_.insert(button);
                // The move goes first so that the press happens where the event says, even if no
                // motion event came before it.
                return {InputEvent::mouseMove(at, {}), InputEvent::mouseDown(button)};
            }
            // A release without a recorded press is dropped, for instance when releaseAll() has
            // already let the button go.
            if (!buttons_.erase(button)) return {};
            return {InputEvent::mouseMove(at, {}), InputEvent::mouseUp(button)};
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports both directions reversed; the sign undoes it.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            return {InputEvent::mouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip})};
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is left out, so a held key gives one keyDown.
            if (e.key.repeat) return {};
            std::string name = keyName(e.key.keysym.sym);
            // SDL gives an empty name for a key it cannot name.
            if (name.empty()) return {};
            if (e.type == SDL_KEYDOWN) {
                keys_.insert(name);
                return {InputEvent::keyDown(name)};
            }
            if (!keys_.erase(name)) return {};
            return {InputEvent::keyUp(name)};
        }
        default:
            return {};
    }
}

std::vector<InputEvent> SdlInput::releaseAll() {
    std::vector<InputEvent> out;
    // Fingers are cancelled rather than lifted, so the receiver can tell an interruption from a
    // finished touch.
    for (const auto& [id, finger] : fingers_) out.push_back(InputEvent::touchCancel(finger));
    for (int b : buttons_) out.push_back(InputEvent::mouseUp(b));
    for (const std::string& k : keys_) out.push_back(InputEvent::keyUp(k));
    // With the records empty, the real releases that arrive later produce no second event.
    fingers_.clear();
    buttons_.clear();
    keys_.clear();
    return out;
}

}  // namespace platform
