/*
 * Keeps the enabled canvases and derives from them one back-to-front order that touch, focus and
 * drawing all share. At frame start, deliverTouches tests each new finger against a fresh hit list
 * and stores the control it lands on in captured_, so later moves and the release go to that
 * control wherever the finger has wandered. After the GUI pass the navigation runs first, then
 * commands_ is rebuilt, and the focus ring goes in last so that it draws over everything. Hit
 * lists are built anew for each query, so they follow whatever a callback has just changed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchOnly.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UISlider.h"

namespace platform {

namespace {

// Every active object of a canvas, parents before children, siblings in order.
template <class Visit>
void walk(SceneObject& object, Visit&& visit) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    visit(object);
    // A copy: a visit may reparent.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) walk(child->object(), visit);
}

template <class T>
std::vector<T*> enabledOf(const SceneObject& object) {
    std::vector<T*> out;
    for (T* c : object.getComponents<T>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace

// Canvases enabled before the system existed join it now.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    for (Canvas* c : engine_.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) addCanvas(*c);
}

// Fingers held across a scene change are dropped without a pointerUp. Canvases stay listed:
// orderedCanvases skips dead references, and the next add or remove erases them.
void UiSystem::sceneUnloaded() {
    captured_.clear();
    navigation_.reset();
}

UiSystem::~UiSystem() = default;

void UiSystem::addCanvas(Canvas& canvas) {
    // Removing first keeps one entry per canvas and moves a re-enabled one to the end, which puts
    // it above others of equal sortingOrder.
    removeCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// A Gui's library wins whenever there is one, even after ownFonts_ was made, so ask again rather
// than keep the reference.
FontLibrary& UiSystem::fonts() {
    if (Gui* gui = engine_.findSystem<Gui>()) return gui->fonts();
    if (!ownFonts_) ownFonts_ = std::make_unique<FontLibrary>();
    return *ownFonts_;
}

// Root canvases (a canvas inside another is part of it), lowest sorting
// order first; equal orders keep the order they were enabled in.
std::vector<Canvas*> UiSystem::orderedCanvases() const {
    std::vector<Canvas*> out;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The walk of the outer canvas already reaches a nested one; listing it too would draw and
        // hit-test its elements twice.
        if (RectTransform::canvasOf(c->object()) != c) continue;
        out.push_back(c);
    }
    // Stability matters here: A, B and C enabled in that order with sortingOrder 5, 0, 0 come out
    // as B, C, A.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<UiSystem::Hit> UiSystem::collectHits() {
    std::vector<Hit> hits;
    for (Canvas* canvas : orderedCanvases()) {
        walk(canvas->object(), [&](SceneObject& o) {
            bool catches = !enabledOf<UISelectable>(o).empty();
            // An object gives at most one hit, and a control catches touches even when its
            // graphics have raycastTarget off.
            for (UIGraphic* g : enabledOf<UIGraphic>(o)) catches = catches || g->raycastTarget;
            if (catches) hits.push_back({RectTransform::screenRectOf(o), &o});
        });
    }
    return hits;
}

// Scans from the end because the last drawn is on top. The result points into `hits`, so the
// caller must keep that vector alive while using it.
const UiSystem::Hit* UiSystem::topHit(const std::vector<Hit>& hits, Vec2 screenPoint) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->screenRect.contains(screenPoint)) return &*it;
    return nullptr;
}

// The touch goes to the nearest control on the element or above it.
UISelectable* UiSystem::controlOf(const Hit& hit) const {
    for (const Transform* t = &hit.object->transform(); t; t = t->parent()) {
        auto controls = enabledOf<UISelectable>(t->object());
        if (!controls.empty()) return controls.front();
        // The root canvas's own object is still checked for a control, but nothing above it is.
        if (t->object().getComponent<Canvas>() == RectTransform::canvasOf(t->object())) break;
    }
    return nullptr;
}

UISelectable* UiSystem::controlAt(Vec2 screenPoint) {
    const std::vector<Hit> hits = collectHits();
    const Hit* hit = topHit(hits, screenPoint);
    return hit ? controlOf(*hit) : nullptr;
}

std::vector<UISelectable*> UiSystem::reachableControls() {
    const std::vector<Hit> hits = collectHits();
    const Input* input = engine_.findSystem<Input>();
    const bool touchControlsHidden = input && !input->touchControlsShown();
    std::vector<UISelectable*> out;
    for (const Hit& hit : hits) {
        if (touchControlsHidden && TouchOnly::marks(*hit.object)) continue;
        for (UISelectable* control : enabledOf<UISelectable>(*hit.object)) {
            if (!control->interactable) continue;
            // Only the centre is tested. A button spanning x 0 to 100 has its centre at 50, so a
            // panel over 40 to 200 rules it out although its left edge can still be touched. A
            // label on the button does no harm, since controlOf climbs from it to the button.
            const Hit* top = topHit(hits, hit.screenRect.center());
            // controlOf returns the first enabled control of an object, so further controls on the
            // same object never pass.
            if (top && controlOf(*top) == control && std::find(out.begin(), out.end(), control) == out.end())
                out.push_back(control);
        }
    }
    return out;
}

bool UiSystem::catchesAt(Vec2 screenPoint) {
    const std::vector<Hit> hits = collectHits();
    return topHit(hits, screenPoint) != nullptr;
}

void UiSystem::beginFrame() {
    Input* input = engine_.findSystem<Input>();
    if (!input) return;
    input->beginFrame();  // no-op when the Input already ran this frame
    deliverTouches(*input);
}

void UiSystem::deliverTouches(Input& input) {
    // A copy, because fingers are marked as consumed and callbacks run while the loop goes on.
    const std::vector<Touch> touches = input.touches();
    // Fingers the Input no longer knows (a scene load) let go silently.
    std::erase_if(captured_, [&](const auto& entry) { return !input.findTouch(entry.first); });
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            // A reused finger id must not inherit the control that its earlier touch held.
            captured_.erase(t.fingerId);
            if (t.consumedByUi) continue;
            const Gui* gui = engine_.findSystem<Gui>();
            if (gui && gui->takesInputAt(t.position)) continue;
            const std::vector<Hit> hits = collectHits();
            const Hit* hit = topHit(hits, t.position);
            if (!hit) continue;
            // Marked before looking for a control, so a plain panel swallows the finger too.
            input.markConsumedByUi(t.fingerId);
            UISelectable* control = controlOf(*hit);
            if (!control) continue;
            // Stored before the callback, so that if pointerDown leads to captured_ being cleared,
            // the entry does not come back afterwards.
            captured_[t.fingerId] = control;
            engine_.guarded(*control, "pointer down", [&] { control->pointerDown(t.position); });
            continue;
        }
        auto held = captured_.find(t.fingerId);
        if (held == captured_.end()) continue;
        UISelectable* control = held->second.get();
        // A control destroyed or disabled while held is let go without a pointerUp.
        if (!control || !control->isActiveAndEnabled()) {
            captured_.erase(held);
            continue;
        }
        switch (t.phase) {
            case TouchPhase::Moved:
                engine_.guarded(*control, "pointer drag", [&] { control->pointerDrag(t.position); });
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                // Erased before pointerUp runs, since the callback could change the map and leave
                // `held` dangling.
                captured_.erase(held);
                // True only when the finger lifts with the same control topmost under it; sliding
                // off or a cancelled touch gives false, so the control can tell a press from an
                // abandoned one.
                const bool over = t.phase == TouchPhase::Ended && controlAt(t.position) == control;
                engine_.guarded(*control, "pointer up", [&] { control->pointerUp(t.position, over); });
                break;
            }
            default:
                break;
        }
    }
}

void UiSystem::endGui() {
    navigation_.update(engine_);
    buildDrawList();
    navigation_.appendRing(commands_);
}

void UiSystem::buildDrawList() {
    commands_.clear();
    const float screenHeight = static_cast<float>(engine_.screen().height);
    FontLibrary& fontLibrary = fonts();
    const Input* input = engine_.findSystem<Input>();
    const bool touchControlsHidden = input && !input->touchControlsShown();
    for (Canvas* canvas : orderedCanvases()) {
        const float scale = canvas->scaleFactor();
        // Sliders place their fill and handle before anything is laid out.
        walk(canvas->object(), [](SceneObject& o) {
            for (UISlider* s : enabledOf<UISlider>(o)) s->placeParts();
        });
        walk(canvas->object(), [&](SceneObject& o) {
            const auto graphics = enabledOf<UIGraphic>(o);
            if (graphics.empty()) return;
            // Skips this object's graphics only; the walk still visits its children.
            if (touchControlsHidden && TouchOnly::marks(o)) return;
            const Rect r = RectTransform::screenRectOf(o);
            // Screen y runs up from the bottom, GUI y down from the top. With a height of 720, a
            // rect at y 100 that is 50 high gets GUI y 720 - 150 = 570.
            const Rect guiRect{r.x, screenHeight - (r.y + r.height), r.width, r.height};
            const auto controls = enabledOf<UISelectable>(o);
            // The state colour reaches only graphics on the control's own object; a child label is
            // drawn with white.
            const Color tint = controls.empty() ? Color::white() : controls.front()->stateColor();
            for (UIGraphic* g : graphics)
                engine_.guarded(*g, "ui draw", [&] { g->draw(guiRect, tint, fontLibrary, scale, commands_); });
        });
    }
}

}  // namespace platform
