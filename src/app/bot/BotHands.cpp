/*
 * Turns taps and look drags into touch events, queued in events_ until deliver() feeds them to the
 * input. Each frame runs beginFrame(), then the actions, then deliver(). A tap spans two frames,
 * its lift being queued by the next beginFrame(), while the look finger stays down from frame to
 * frame.
 */
#include "app/bot/BotHands.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/kit/TouchZone.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"

namespace app::bot {

using namespace platform;

namespace {
// A look finger this far from where it came down is lifted and put back.
constexpr float kLookReach = 220.f;
}  // namespace

void BotHands::beginFrame() {
    for (Finger f : liftNext_) events_.push_back(InputEvent::touchUp(static_cast<int>(f)));
    // A finger lifted this frame stays busy, so it cannot come down again in the same frame:
    // tapped in frame 1, it lifts in frame 2 and is free in frame 3.
    busy_ = liftNext_;
    liftNext_.clear();
    // The pad read the finger last frame: its reference moved half way.
    if (lookDown_) lookReference_ += (lookAt_ - lookReference_) * 0.5f;
}

void BotHands::deliver(Input& input) {
    for (InputEvent& e : events_) input.feed(std::move(e));
    events_.clear();
}

bool BotHands::tap(Vec2 at, Finger finger) {
    auto taken = [&](const std::vector<Finger>& list) { return std::find(list.begin(), list.end(), finger) != list.end(); };
    if (taken(busy_) || taken(liftNext_)) return false;
    events_.push_back(InputEvent::touchDown(static_cast<int>(finger), at));
    liftNext_.push_back(finger);
    return true;
}

bool BotHands::tapZone(TouchZone& zone, Finger finger) { return tap(zone.screenRect().center(), finger); }

bool BotHands::pressButton(std::string_view name) {
    for (SceneObject* o : engine_.sceneObjects()) {
        // Unusable objects are passed over, so a hidden one does not mask a live button of the
        // same name. The first usable match decides, and the result is false if the button finger
        // is busy.
        if (o->name() != name || !o->activeInHierarchy() || o->isPendingDestroy()) continue;
        auto* button = o->getComponent<UIButton>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) continue;
        return tap(RectTransform::screenRectOf(*o).center(), Finger::Button);
    }
    return false;
}

bool BotHands::pressGuiButton(std::string_view caption) {
    auto* gui = engine_.findSystem<Gui>();
    if (!gui) return false;
    float height = static_cast<float>(engine_.screen().height);
    for (const GuiDrawCommand& c : gui->drawList()) {
        if (c.kind != GuiDrawKind::Button || c.text != caption) continue;
        // Draw rectangles measure y from the top, touches from the bottom: on a screen 1080 high,
        // y 100 with height 40 gives 960.
        Vec2 centre{c.rect.x + c.rect.width * 0.5f, height - (c.rect.y + c.rect.height * 0.5f)};
        return tap(centre, Finger::Button);
    }
    return false;
}

void BotHands::look(TouchZone& pad, Vec2 drag) {
    int id = static_cast<int>(Finger::Look);
    if (!lookDown_) {
        lookHome_ = lookAt_ = lookReference_ = pad.screenRect().center();
        events_.push_back(InputEvent::touchDown(id, lookAt_));
        lookDown_ = true;
        // The first call only puts the finger down and its drag is dropped; turning starts with
        // the next call.
        return;
    }
    // This call's drag is lost too, and the next call puts the finger back at the pad's centre.
    if (Vec2::distance(lookAt_, lookHome_) > kLookReach) {
        releaseLook();
        return;
    }
    // The drag counts from the pad's reference, not from the finger: with the reference at 100, a
    // drag of 10 moves to 110; next frame the reference is 105, so the same drag moves to 115.
    lookAt_ = lookReference_ + drag;
    events_.push_back(InputEvent::touchMove(id, lookAt_));
}

void BotHands::releaseLook() {
    if (!lookDown_) return;
    events_.push_back(InputEvent::touchUp(static_cast<int>(Finger::Look)));
    lookDown_ = false;
}

}  // namespace app::bot
