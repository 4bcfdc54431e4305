/*
 * Lets a controller work the immediate-mode GUI and the retained UI as one list of targets,
 * rebuilt in GUI space on each update. update decides whether the focus shows, finds the previous
 * focus in the new list or picks a default, reads one direction and lets act move or press. The
 * focus is remembered by GUI id or by control, not by index, since the list can change between
 * frames. update draws the ring for a GUI target itself; for a retained control appendRing adds it
 * to the draw commands, using the rect that update stored.
 */
#include "platform/ui/UiNavigation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/PadInput.h"
#include "platform/render/Texture.h"
#include "platform/sdl/EscapeHook.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

constexpr float kNavStickPush = 0.5f;  // of full travel, a stick step

// Compares the whole name without regard to case: "BACK" matches, "Go back" does not.
bool namesWayBack(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "back" || lower == "resume" || lower == "close";
}

// The shared height must exceed half of the smaller one: rects 40 and 20 high need more than 10 in
// common.
bool sameRow(const Rect& a, const Rect& b) {
    return std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f * std::min(a.height, b.height);
}

Rect spanOf(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

}  // namespace

// Clearing shown_ and hasFocus_ makes the next update only show the focus, without acting on a
// press.
void UiNavigation::reset() {
    shown_ = false;
    hasFocus_ = false;
    focusControl_ = nullptr;
    focusGui_.reset();
    held_ = Direction::None;
}

UISelectable* UiNavigation::focusedControl() const { return active() && !ringInGui_ ? focusControl_.get() : nullptr; }

// The GUI's topmost controls, with its steppers as one stop each; then the
// retained UI's, unless a GUI backdrop covers it.
std::vector<UiNavigation::Target> UiNavigation::collect(Engine& engine, Gui* gui) const {
    std::vector<Target> out;
    if (gui) {
        const auto& targets = gui->focusTargets();
        // Marks each ">" already joined to a "<", so that it does not become a stop of its own.
        std::vector<bool> merged(targets.size(), false);
        for (size_t i = 0; i < targets.size(); ++i) {
            if (merged[i]) continue;
            const GuiFocusTarget& t = targets[i];
            // The id is that of the "<" in a stepper; plusId is added below when a ">" is found in
            // the same row.
            Target target{t.rect, nullptr, t.id, std::nullopt, t.text, t.slider};
            if (t.text == "<")
                for (size_t j = i + 1; j < targets.size(); ++j)
                    if (!merged[j] && targets[j].text == ">" && sameRow(t.rect, targets[j].rect)) {
                        merged[j] = true;
                        target.plusId = targets[j].id;
                        target.rect = spanOf(t.rect, targets[j].rect);
                        break;
                    }
            out.push_back(std::move(target));
        }
        // A covering GUI without targets does not return here, so the retained controls stay
        // reachable.
        if (!out.empty() && gui->coversScreen()) return out;
    }
    auto* ui = engine.findSystem<UiSystem>();
    if (!ui) return out;
    const float screenHeight = static_cast<float>(engine.screen().height);
    for (UISelectable* control : ui->reachableControls()) {
        const Rect r = RectTransform::screenRectOf(control->object());
        // Screen rects count y from the bottom and GUI rects from the top: on a screen 720 high, a
        // rect at y 100 and 50 high gets its top at 570.
        out.push_back({{r.x, screenHeight - (r.y + r.height), r.width, r.height}, control, std::nullopt,
                       std::nullopt, control->object().name(), dynamic_cast<UISlider*>(control) != nullptr});
    }
    return out;
}

UiNavigation::Direction UiNavigation::readDirection(const PadInput& pad, double now) {
    // D-pad presses come first and step once each; only the stick repeats while held.
    if (pad.getButtonDown(PadButton::DpadUp)) return Direction::Up;
    if (pad.getButtonDown(PadButton::DpadDown)) return Direction::Down;
    if (pad.getButtonDown(PadButton::DpadLeft)) return Direction::Left;
    if (pad.getButtonDown(PadButton::DpadRight)) return Direction::Right;
    const Vec2 s = pad.leftStick();
    Direction d = Direction::None;
    // The larger axis decides: (0.6, 0.3) is Right. On an exact tie the vertical direction wins.
    if (std::max(std::fabs(s.x), std::fabs(s.y)) >= kNavStickPush)
        d = std::fabs(s.x) > std::fabs(s.y) ? (s.x > 0 ? Direction::Right : Direction::Left)
                                             : (s.y > 0 ? Direction::Up : Direction::Down);
    // A new direction steps at once and starts the longer wait. Letting the stick return to the
    // middle stores None, so a second push the same way counts as new.
    if (d == Direction::None || d != held_) {
        held_ = d;
        nextRepeat_ = now + repeatDelay;
        return d;
    }
    if (now < nextRepeat_) return Direction::None;
    // Counted from now and not from the missed time, so a slow frame is not followed by a burst of
    // steps.
    nextRepeat_ = now + repeatPace;
    return d;
}

int UiNavigation::findFocus(const std::vector<Target>& targets) const {
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        // A focused control that has been destroyed matches nothing, because a target with a null
        // control is refused; update then falls back to the default.
        if (focusGui_ ? (t.guiId && *t.guiId == *focusGui_) : (t.control && t.control.get() == focusControl_.get()))
            return static_cast<int>(i);
    }
    return -1;
}

// The game's preferred button; else the retained UI's first control in
// drawing order (a screen's main button comes first); else the GUI's first.
int UiNavigation::defaultFocus(const std::vector<Target>& targets) const {
    for (const std::string& name : preferredFirst)
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i].control && targets[i].name == name) return static_cast<int>(i);
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].control) return static_cast<int>(i);
    // Index 0 is valid only because update returns early on an empty list.
    return 0;
}

// The nearest target that way. Targets in line with the focused one (their
// rects overlap across the way) come first, by the gap between the edges;
// then the others, a sideways offset counting double.
int UiNavigation::neighbour(const std::vector<Target>& targets, int from, Direction d) {
    const Rect& a = targets[static_cast<size_t>(from)].rect;
    const bool vertical = d == Direction::Up || d == Direction::Down;
    // Targets are in GUI space, where y grows downwards, so Down is the forward direction.
    const bool forward = d == Direction::Down || d == Direction::Right;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Rect& b = targets[i].rect;
        const float along = vertical ? (forward ? b.center().y - a.center().y : a.center().y - b.center().y)
                                     : (forward ? b.center().x - a.center().x : a.center().x - b.center().x);
        // The centre must lie more than one pixel that way, which leaves out targets level with
        // the focused one or behind it.
        if (along <= 1.f) continue;
        // Overlapping rects would give a negative gap; 0 keeps them from gaining by a deeper
        // overlap.
        const float gap = std::max(0.f, vertical ? (forward ? b.y - a.yMax() : a.y - b.yMax())
                                                 : (forward ? b.x - a.xMax() : a.x - b.xMax()));
        const float side = vertical ? std::fabs(b.center().x - a.center().x) : std::fabs(b.center().y - a.center().y);
        const bool inLine = vertical ? std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x)
                                     : std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
        // In line beats out of line, whatever the distances.
        const float score = (inLine ? 0.f : 1e6f) + gap + (inLine ? 0.01f : 2.f) * side;
        // Strictly less, so on equal scores the earlier target in the list stays.
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void UiNavigation::focusOn(const Target& t) {
    hasFocus_ = true;
    focusGui_ = t.guiId;
    // Only one of the two identities is set, since findFocus looks at the control only when there
    // is no GUI id.
    focusControl_ = t.guiId ? nullptr : t.control;
    ring_ = t.rect;
    focusName_ = t.name;
    ringInGui_ = t.guiId.has_value();
}

// A press (step 0) or a sideways step of the target.
void UiNavigation::press(const Target& t, Gui* gui, int step, Engine& engine) {
    if (t.guiId && gui) {
        // A slider takes the signed step itself. A stepper has two buttons: a step right presses
        // its ">", while a step left or a plain press goes to its "<".
        if (t.slider && step != 0) gui->stepTarget(*t.guiId, step);
        else if (step > 0 && t.plusId) gui->pressTarget(*t.plusId);
        else gui->pressTarget(*t.guiId);
        return;
    }
    UISelectable* control = t.control.get();
    if (!control) return;
    // What the press runs is the scene's own code: a fault in it is
    // reported against the control, as a tap's would be.
    if (auto* slider = dynamic_cast<UISlider*>(control)) {
        // A plain press does nothing on a slider; only sideways steps change it.
        if (step == 0) return;
        // A twentieth of the range: 0.5 for 0 to 10. setValue clamps the result, so stepping past
        // an end stops there.
        const float unit = slider->wholeNumbers() ? 1.f : (slider->maxValue() - slider->minValue()) * 0.05f;
        engine.guarded(*slider, "focus step", [&] { slider->setValue(slider->value() + unit * static_cast<float>(step)); });
    } else if (auto* button = dynamic_cast<UIButton*>(control)) {
        engine.guarded(*button, "focus press", [&] { button->click(); });
    }
}

void UiNavigation::update(Engine& engine) {
    auto* pad = engine.findSystem<PadInput>();
    const auto* input = engine.findSystem<Input>();
    // Must be read before shown_ is overwritten: it tells whether the player could already see the
    // focus before this press.
    const bool wasShown = shown_ && hasFocus_;
    shown_ = pad && pad->connected() && input && input->activeDevice() == InputDevice::Controller &&
             !pad->drivingPlay();
    // Dropping the focus flag here makes the next appearance count as new, so its first press does
    // not act. The remembered target stays and is focused again if it is still in the list.
    if (!shown_) {
        hasFocus_ = false;
        held_ = Direction::None;
        return;
    }
    ringScreenHeight_ = static_cast<float>(engine.screen().height);
    Gui* gui = engine.findSystem<Gui>();
    const std::vector<Target> targets = collect(engine, gui);
    if (targets.empty()) {
        hasFocus_ = false;
        return;
    }
    int at = findFocus(targets);
    if (at < 0) at = defaultFocus(targets);
    // Done even when the focus has not changed, as the target's rect may have moved since the last
    // update.
    focusOn(targets[static_cast<size_t>(at)]);
    // Read even when nothing will act on it, so that held_ records a stick already pushed. The
    // endless wait set below then holds back repeats until the direction changes.
    const Direction d = readDirection(*pad, engine.time().unscaledTime());
    // The press that brings the focus up only shows it; a stick already
    // held (walking when the pause came) must come back before it steps.
    if (wasShown) act(targets, at, d, *pad, gui, engine);
    else nextRepeat_ = std::numeric_limits<double>::infinity();
    // Drawn after act, so the ring is already on the new target in the frame of the step.
    if (ringInGui_ && gui) gui->drawFocusRing(ring_, ringColor);
}

void UiNavigation::act(const std::vector<Target>& targets, int at, Direction d, const PadInput& pad, Gui* gui,
                       Engine& engine) {
    const Target& focused = targets[static_cast<size_t>(at)];
    // On these targets left and right change the value and never move the focus; up and down still
    // leave them.
    const bool steps = focused.slider || focused.plusId;
    if ((d == Direction::Left || d == Direction::Right) && steps) {
        press(focused, gui, d == Direction::Right ? 1 : -1, engine);
    } else if (d != Direction::None) {
        // With no neighbour that way the focus stays where it is.
        if (int next = neighbour(targets, at, d); next >= 0) focusOn(targets[static_cast<size_t>(next)]);
    } else if (pad.getButtonDown(PadButton::A)) {
        // At most one action runs per update: a direction comes before A, and A before B.
        press(focused, gui, 0, engine);
    } else if (pad.getButtonDown(PadButton::B)) {
        wayBack(targets, gui, engine);
    }
}

// The screen's own Back; where it has none, what Escape does there (a
// paused level resumes, a panel closes).
void UiNavigation::wayBack(const std::vector<Target>& targets, Gui* gui, Engine& engine) {
    // The first match in target order wins, so a GUI button is chosen before a retained one.
    for (const Target& t : targets)
        if (namesWayBack(t.name)) {
            press(t, gui, 0, engine);
            return;
        }
    if (auto* escape = engine.findSystem<EscapeHook>()) escape->trigger();
}

void UiNavigation::appendRing(std::vector<UiDrawCommand>& commands) const {
    // A GUI target's ring was drawn by update; adding it here as well would show it twice.
    if (!active() || ringInGui_) return;
    // Made on first use and kept, so later frames share the one texture.
    if (!ringTexture_) ringTexture_ = Texture::solidWhite();
    // The thickness follows the screen height: 1080 lines give 7 px, and small screens keep at
    // least 3.
    const float t = std::max(3.f, std::round(ringScreenHeight_ / 150.f));  // 5 px at 720 lines
    // Grown by the thickness on each side, so the ring lies around the target and does not cover
    // it.
    const Rect r{ring_.x - t, ring_.y - t, ring_.width + 2 * t, ring_.height + 2 * t};
    // The side edges leave out the corners, which the top and bottom edges already cover; a
    // translucent colour would otherwise be blended twice there.
    const Rect edges[] = {{r.x, r.y, r.width, t}, {r.x, r.yMax() - t, r.width, t},
                          {r.x, r.y + t, t, r.height - 2 * t}, {r.xMax() - t, r.y + t, t, r.height - 2 * t}};
    for (const Rect& e : edges) {
        UiDrawCommand cmd;
        cmd.rect = e;
        cmd.color = ringColor;
        cmd.texture = ringTexture_;
        cmd.objectName = "focus";
        commands.push_back(std::move(cmd));
    }
}

}  // namespace platform
