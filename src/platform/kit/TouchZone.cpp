/*
 * Turns the engine's touches into finger records for one zone and answers queries and drawing from
 * them. The queries and draw call sync first, which lets follow rebuild the records once per input
 * frame; the first finger that is not ending then steers. Touches and screenRect measure y upwards
 * while guiRect and the drawing measure it downwards, so every crossing flips y with the screen
 * height.
 */
#include "platform/kit/TouchZone.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

Input* currentInput() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findSystem<Input>() : nullptr;
}

Vec2 screenSize() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return {};
    return {float(engine->screen().width), float(engine->screen().height)};
}

bool zoneTouchEnds(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

void TouchZone::describe(Fields& f) {
    f.field("rect", rect)
        .field("anchor", anchor)
        .field("background", background)
        .field("knob", knob)
        .field("knobSize", knobSize)
        .field("knobEase", knobEase);
}

Rect TouchZone::guiRect() const {
    Vec2 screen = screenSize();
    Rect r{rect.x * layout_.scale, rect.y * layout_.scale, rect.width * layout_.scale, rect.height * layout_.scale};
    float anchorX = anchor.x;
    // On a screen 1000 wide, anchor 1 with x -300 and width 250 spans 700 to 950, leaving 50 on
    // the right. Mirrored, the anchor is 0 and x becomes 50, leaving 50 on the left.
    if (layout_.mirrored) {
        anchorX = 1.f - anchorX;
        r.x = -(r.x + r.width);
    }
    return {anchorX * screen.x + r.x, anchor.y * screen.y + r.y, r.width, r.height};
}

Rect TouchZone::screenRect() const {
    Rect g = guiRect();
    return {g.x, screenSize().y - g.y - g.height, g.width, g.height};
}

void TouchZone::sync() {
    Input* input = currentInput();
    // Without an Input the old fingers are dropped, so no query goes on reporting a held zone.
    if (!input) {
        fingers_.clear();
        return;
    }
    // everSynced_ lets the very first call through even when the input's frame number equals the
    // initial syncedFrame_.
    if (everSynced_ && input->frame() == syncedFrame_) return;
    follow(*input);
    syncedFrame_ = input->frame();
    everSynced_ = true;
}

void TouchZone::follow(const Input& input) {
    const Rect area = screenRect();
    const auto update = [&](Finger& f, const Touch& t) {
        f.position = t.position;
        f.resting = t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary;
        f.ending = zoneTouchEnds(t.phase);
    };
    // Fingers already inside keep their order (the first steers), their
    // start and their drift, as long as they stay inside.
    std::vector<Finger> inside;
    for (const Finger& known : fingers_) {
        const Touch* t = input.findTouch(known.id);
        // Began on a known id means a new touch reuses it, so the old start must not carry over;
        // the loop below takes it up afresh.
        if (known.ending || !t || t->phase == TouchPhase::Began || !area.contains(t->position)) continue;
        Finger f = known;
        // The drag is read before the reference moves. A finger that jumps 8 pixels and then stops
        // gives 8, 4, 2 and so on.
        f.drag = t->position - f.reference;
        f.reference += f.drag * 0.5f;
        update(f, *t);
        inside.push_back(f);
    }
    // Then the ones that came down in, or slid into, the zone this frame.
    for (const Touch& t : input.touches()) {
        // A finger a retained-UI control took is not the zone's.
        if (t.consumedByUi || !area.contains(t.position)) continue;
        // Adding a finger that was carried over above would duplicate it and reset its start.
        if (std::any_of(inside.begin(), inside.end(), [&](const Finger& f) { return f.id == t.fingerId; })) continue;
        Finger f;
        f.id = t.fingerId;
        f.downAt = f.reference = t.position;
        update(f, t);
        inside.push_back(f);
    }
    fingers_ = std::move(inside);
}

// Skipping an ending finger hands the steering to the next one in the same frame.
const TouchZone::Finger* TouchZone::primary() const {
    for (const Finger& f : fingers_)
        if (!f.ending) return &f;
    return nullptr;
}

bool TouchZone::pressed() {
    sync();
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.resting; });
}

bool TouchZone::released() {
    sync();
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ending; });
}

bool TouchZone::held() {
    sync();
    return primary() != nullptr;
}

Vec2 TouchZone::touchDirection() {
    sync();
    const Finger* f = primary();
    return f ? (f->position - f->downAt).normalized() : Vec2{};
}

Vec2 TouchZone::dragDirection() {
    sync();
    const Finger* f = primary();
    return f ? Vec2{f->drag.x, -f->drag.y} : Vec2{};
}

void TouchZone::draw() {
    Engine* engine = Engine::currentOrNull();
    if (!engine || !engine->findSystem<Gui>()) return;
    sync();
    const Rect area = guiRect();
    const Color before = GUI::color();
    // The layout's opacity multiplies the alpha already set by the caller, whose colour is put
    // back afterwards.
    GUI::setColor({before.r, before.g, before.b, before.a * layout_.opacity});
    drawArt(area);
    GUI::setColor(before);
}

void TouchZone::drawArt(const Rect& area) {
    if (background) GUI::DrawTexture(area, background);
    if (!knob) return;

    // The knob rests in the centre and follows the finger within the zone.
    Vec2 goal = area.center();
    if (const Finger* f = primary()) {
        Vec2 finger{f->position.x, screenSize().y - f->position.y};
        goal = {mathf::clamp(finger.x, area.x, area.xMax()), mathf::clamp(finger.y, area.y, area.yMax())};
    }
    // The first draw places the knob in the centre, so it does not slide in from the origin. Later
    // draws close a fixed share of the gap: at 0.3, 100 pixels shrink to 70, then 49.
    knobCentre_ = knobPlaced_ ? Vec2::lerp(knobCentre_, goal, knobEase) : area.center();
    knobPlaced_ = true;
    float edge = std::min(area.width, area.height) * knobSize;
    GUI::DrawTexture({knobCentre_.x - edge * 0.5f, knobCentre_.y - edge * 0.5f, edge, edge}, knob);
}

}  // namespace platform
