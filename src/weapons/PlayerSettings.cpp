/*
 * Turns the player's stored settings into usable values and applies them to the components on the
 * rig. The prefs helpers supply defaults and ranges; apply, run at start and on every frame, reads
 * the store again and passes the results to the look components, the touch controls and the Input.
 * The touch layout is the part with memory: the authored geometry and alphas are captured once,
 * and every changed layout is computed from that capture.
 */
#include "weapons/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "foundation/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIGraphic.h"
#include "weapons/FPSInputControllerMobile.h"
#include "weapons/KeyBindings.h"

namespace game {

using namespace platform;

// ---- the stored values ------------------------------------------------------

float prefs::Range::clamp(float v) const {
    // A NaN would pass straight through std::clamp, because its comparisons are all false;
    // infinities also give the unset value here, not an end of the range.
    if (!std::isfinite(v)) return unset;
    return std::clamp(v, min, max);
}

// Arrows land on whole steps (2.5, 5, 7.5 ...) whatever value they start from.
float prefs::Range::stepped(float v, int direction) const {
    // For the look sensitivity, up from 6 is 2.4 + 1 = 3.4, rounded to 3 steps, so 7.5. Down from
    // 2.5 gives 0, which the outer clamp lifts to the minimum of 1.
    return clamp(std::round(clamp(v) / step + static_cast<float>(direction)) * step);
}

float prefs::readFloat(const PrefStore& store, const char* key, const Range& range) {
    return store.hasKey(key) ? range.clamp(store.getFloat(key, range.unset)) : range.unset;
}

bool prefs::readFlag(const PrefStore& store, const char* key, bool unset) { return store.getInt(key, unset ? 1 : 0) != 0; }

void prefs::toggleFlag(PrefStore& store, const char* key, bool unset) {
    // The caller must pass the same default as the readers do: an absent key with default true
    // reads as on, so the first toggle stores 0.
    store.setInt(key, readFlag(store, key, unset) ? 0 : 1);
}

TouchLayout prefs::touchLayout(const PrefStore& store) {
    TouchLayout layout;
    layout.mirrored = readFlag(store, LeftHanded, false);
    layout.scale = readFloat(store, TouchButtonSize, kTouchButtonSize);
    layout.opacity = readFloat(store, TouchOpacity, kTouchOpacity);
    return layout;
}

// ---- onto the rig -------------------------------------------------------------

void PlayerSettings::describe(Fields& f) {
    Component::describe(f);
    f.field("buttonReadouts", buttonReadouts).field("mirroredReadouts", mirroredReadouts);
}

void PlayerSettings::onStart() {
    const PrefStore& store = engine().prefs();
    if (store.hasKey(keys::Sound) && AudioSystem::current()) AudioListener::setVolume(store.getFloat(keys::Sound));
    apply();
}

void PlayerSettings::apply() {
    const PrefStore& store = engine().prefs();
    applyLook(store);
    applyTouchLayout(store);
    if (auto* input = engine().findSystem<Input>())
        input->setTouchControlsEnabled(prefs::readFlag(store, prefs::TouchControls, true));
}

void PlayerSettings::applyLook(const PrefStore& store) {
    const bool invert = prefs::readFlag(store, prefs::InvertLook, false);
    if (auto* body = getComponent<FirstPersonController>()) {
        // Unset (or stored as 0 by an old panel) keeps the rig's own.
        if (store.getFloat(keys::XSens) > 0.f) body->sensitivityX = prefs::readFloat(store, keys::XSens, prefs::kLookSensitivity);
        if (store.getFloat(keys::YSens) > 0.f) body->sensitivityY = prefs::readFloat(store, keys::YSens, prefs::kLookSensitivity);
    }
    if (auto* keysAndMouse = getComponent<FirstPersonInput>()) {
        keysAndMouse->invertY = invert;
        KeyBindings::apply(store, *keysAndMouse, engine().findSystem<Input>());
    }
    if (auto* touch = getComponent<FPSInputControllerMobile>()) touch->setInvertLook(invert);
}

void PlayerSettings::applyTouchLayout(const PrefStore& store) {
    const TouchLayout layout = prefs::touchLayout(store);
    if (auto* touch = getComponent<FPSInputControllerMobile>()) touch->setLayout(layout);
    if (!buttonsFound_) findTouchButtons();
    // This runs every frame, so an unchanged layout stops here. placed_ begins as a default
    // TouchLayout, so a stored layout equal to that leaves the authored placement untouched.
    if (layout == placed_) return;
    placeTouchButtons(layout);
    placed_ = layout;
}

// The rig's touch buttons and read-outs as authored, before any layout moved them.
void PlayerSettings::findTouchButtons() {
    buttonsFound_ = true;
    for (TouchOnly* mark : object().getComponentsInChildren<TouchOnly>(true)) addAuthored(mark->object(), true, true);
    for (auto& readout : buttonReadouts)
        if (readout) addAuthored(*readout, false, true);
    for (auto& readout : mirroredReadouts)
        if (readout) addAuthored(*readout, false, false);
}

void PlayerSettings::addAuthored(SceneObject& o, bool button, bool scaled) {
    auto* rect = o.getComponent<RectTransform>();
    if (!rect) return;
    // The initializers follow the field order of AuthoredButton: the button argument lands in
    // resized, and alphas starts empty.
    AuthoredButton b{rect, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta,
                     button, scaled, {}};
    // A read-out's entry records no alphas, so the opacity loop has nothing to fade for it.
    if (button)
        for (UIGraphic* g : o.getComponentsInChildren<UIGraphic>(true)) b.alphas.emplace_back(g, g->color.a);
    buttons_.push_back(std::move(b));
}

// Mirrored: anchors and pivot swap ends and the offset changes side, so a
// button keeps its distance from the other edge. Scaled: the offset from the
// anchor grows with the button, so a corner cluster keeps its spacing.
void PlayerSettings::placeTouchButtons(const TouchLayout& layout) {
    // Every value starts from the authored one, never from the current one, so going from scale
    // 1.3 back to 1 restores the original placement without drift.
    for (AuthoredButton& b : buttons_) {
        if (!b.rect) continue;
        RectTransform& r = *b.rect;
        r.anchorMin = b.anchorMin;
        r.anchorMax = b.anchorMax;
        r.pivot = b.pivot;
        r.anchoredPosition = b.scaled ? b.position * layout.scale : b.position;
        r.sizeDelta = b.resized ? b.size * layout.scale : b.size;
        if (layout.mirrored) {
            // Minimum and maximum trade places so they stay in order: anchors 0.8 to 1 become 0 to
            // 0.2.
            r.anchorMin.x = 1.f - b.anchorMax.x;
            r.anchorMax.x = 1.f - b.anchorMin.x;
            r.pivot.x = 1.f - b.pivot.x;
            // Negates the offset already scaled above: an authored x of -100 at scale 1.3 is -130,
            // and mirrored it is 130.
            r.anchoredPosition.x = -r.anchoredPosition.x;
        }
        // Opacity multiplies the authored alpha, so differences between graphics survive: 0.8 at
        // opacity 0.5 becomes 0.4.
        for (auto& [graphic, alpha] : b.alphas)
            if (graphic) graphic->color.a = alpha * layout.opacity;
    }
}

}  // namespace game
