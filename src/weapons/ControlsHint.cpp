#include "weapons/ControlsHint.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/KeyBindings.h"

namespace game {

using namespace platform;

namespace {
constexpr const char* kSeen = "ControlsHintSeen";
constexpr int kCardDepth = -8;

// The keyboard card names the keys the player has bound (KeyBindings).
std::string keyboardControls(const PrefStore& prefs) {
    auto key = [&](const char* action) { return KeyBindings::displayName(KeyBindings::keyFor(prefs, *KeyBindings::find(action))); };
    return "Mouse: look   " + key("KeyFire") + ": fire   " + key("KeyScope") + ": scope   Wheel: zoom\n" +
           key("KeyWalkForward") + " " + key("KeyWalkLeft") + " " + key("KeyWalkBack") + " " + key("KeyWalkRight") +
           ": walk   " + key("KeyReload") + ": reload   " + key("KeyGrenade") + ": grenade   " + key("KeyHoldBreath") +
           ": hold breath\n" + key("KeyNextWeapon") + " / 1-4: switch rifle   Esc: pause";
}

std::string controlsFor(InputDevice device, const PrefStore& prefs) {
    switch (device) {
        case InputDevice::KeyboardMouse:
            return keyboardControls(prefs);
        case InputDevice::Controller:
            return "Left stick: walk   Right stick: look   RT: fire   LT: scope\n"
                   "Shoulders: zoom   X: reload   B: grenade   Y: switch weapon   A: OK   Start: pause";
        case InputDevice::Touch:
            break;
    }
    return "Drag the middle of the screen to look   Left stick: walk\n"
           "Red button: fire   Scope button: zoom   Buttons on the right: reload, grenade, rifle";
}
}  // namespace

void ControlsHint::onStart() { shown_ = engine().prefs().getInt(kSeen, 0) == 0; }

void ControlsHint::dismiss() {
    shown_ = false;
    engine().prefs().setInt(kSeen, 1);
}

void ControlsHint::onFrame() {
    if (!shown_ || !gameRunning()) return;
    // The press that opened the level (a menu tap) does not put it away.
    if (++framesUp_ < 2) return;
    auto* input = engine().findSystem<Input>();
    if (!input) return;
    bool touched = false;
    for (const Touch& t : input->touches()) touched = touched || t.phase == TouchPhase::Began;
    if (touched || input->anyKeyDown() || input->mouseScrollDelta() != Vec2{}) dismiss();
}

// The card stands aside while the game stands still or a level panel has
// taken the player's controls (a briefing, a pause dialog, a game-over
// panel): that panel owns the screen then, and its buttons must stay
// readable and reachable.
bool ControlsHint::gameRunning() const {
    if (engine().time().timeScale() <= 0.f) return false;
    const auto* touch = object().getComponent<FPSInputControllerMobile>();
    return touch == nullptr || touch->enabled();
}

void ControlsHint::onGui() {
    if (!shown_ || !gameRunning()) return;
    auto* input = engine().findSystem<Input>();
    const InputDevice device = input ? input->activeDevice() : InputDevice::Touch;
    if (!white_) {
        white_ = Texture::solidWhite();
    }
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    // Below the crosshair, clear of the HUD read-outs along the top.
    const Rect card{w * 0.12f, h * 0.56f, w * 0.76f, h * 0.2f};
    GUI::setDepth(kCardDepth);
    const Color before = GUI::color();
    GUI::setColor({0, 0, 0, 0.6f});
    GUI::DrawTexture(card, white_);
    GUI::setColor(before);
    GUIStyle text = GUI::skin().label;
    text.fontSize = std::max(12, static_cast<int>(h * 0.028f));
    text.alignment = TextAnchor::MiddleCenter;
    text.textColor = {1, 1, 1, 1};
    text.wordWrap = true;
    GUI::Label({card.x, card.y, card.width, card.height * 0.8f}, controlsFor(device, engine().prefs()), text);
    text.fontSize = std::max(10, static_cast<int>(h * 0.022f));
    text.textColor = {0.8f, 0.85f, 0.8f, 1};
    GUI::Label({card.x, card.y + card.height * 0.72f, card.width, card.height * 0.26f}, "Press any key or touch to play",
               text);
}

}  // namespace game
