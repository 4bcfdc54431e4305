/*
 * Records the controls of a GUI pass as draw commands and decides which of them the followed
 * finger works. beginGui() empties the lists and reads the pointer, the control calls append
 * commands, and endGui() settles a new press once all controls are known. A pressed control
 * therefore learns of it in the next pass. Nothing of a control is kept between passes but its id,
 * made of kind, rect, depth and occurrence, so one that moves or changes depth while held is no
 * longer the same control.
 */
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gui/GuiFacade.h"
#include "platform/input/Input.h"

namespace platform {

const char* guiDrawKindName(GuiDrawKind kind) {
    switch (kind) {
        case GuiDrawKind::Texture: return "texture";
        case GuiDrawKind::Label: return "label";
        case GuiDrawKind::Box: return "box";
        case GuiDrawKind::Button: return "button";
        case GuiDrawKind::SliderTrack: return "slider";
        case GuiDrawKind::SliderThumb: return "slider thumb";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

namespace {

// The area a rect covers, whatever the signs of its sizes.
Rect normalized(const Rect& r) {
    Rect n = r;
    // The origin moves before the sign flips: x 10 with width -4 becomes x 6 with width 4.
    if (n.width < 0) { n.x += n.width; n.width = -n.width; }
    if (n.height < 0) { n.y += n.height; n.height = -n.height; }
    return n;
}

// An image inside `area`, keeping its proportions: as large as fits but no
// larger than `largest` times its own size (a control's image is never
// scaled up), placed by the alignment.
Rect fitImage(const Texture& image, const Rect& area, TextAnchor alignment, float largest = 1.f) {
    const auto iw = static_cast<float>(image.width());
    const auto ih = static_cast<float>(image.height());
    if (iw <= 0 || ih <= 0) return {area.x, area.y, 0, 0};
    // A 100x50 image in a 50x50 area gets min(1, 0.5, 1) = 0.5 and is drawn 50x25; the alignment
    // then shares out the 25 left over in height. An area of negative size gives a negative scale,
    // which the next lines cut to 0.
    const float scale = std::min({largest, area.width / iw, area.height / ih});
    const float w = iw * std::max(scale, 0.f);
    const float h = ih * std::max(scale, 0.f);
    return {area.x + (area.width - w) * anchorX(alignment), area.y + (area.height - h) * anchorY(alignment), w, h};
}

}  // namespace

Gui& GUI::system() { return Engine::current().system<Gui>(); }

Gui::Gui(Engine& engine)
    : engine_(engine), fonts_(std::make_unique<FontLibrary>()), defaultSkin_(std::make_shared<GUISkin>()) {}

Gui::~Gui() = default;

GUISkin& Gui::skin() { return skin_ ? *skin_ : *defaultSkin_; }

// Null is allowed and brings back the default skin, as the resets in beginGui() and
// beforeComponentGui() do.
void Gui::setSkin(std::shared_ptr<GUISkin> skin) { skin_ = std::move(skin); }

float Gui::screenWidth() const { return static_cast<float>(engine_.screen().width); }
float Gui::screenHeight() const { return static_cast<float>(engine_.screen().height); }

Rect Gui::fractionRect(float x, float y, float width, float height) const {
    const float w = screenWidth();
    const float h = screenHeight();
    return {x * w, y * h, width * w, height * h};
}

// Screen y grows upward and GUI y downward. The flip is its own inverse: on 720 lines, 700 becomes
// 20 and 20 becomes 700.
Vec2 Gui::toGuiSpace(Vec2 screen) const { return {screen.x, screenHeight() - screen.y}; }

// ---- the pass -------------------------------------------------------------

// Depth and skin belong to the component that sets them; tints stay in
// force for the rest of the pass (the HUDs rely on that).
void Gui::beforeComponentGui(Component&) {
    depth_ = 0;
    skin_.reset();
}

// The hot control, the pending press and the pending step are left alone here: they were set
// before this pass and wait for their control to be drawn in it.
void Gui::beginGui() {
    commands_.clear();
    underlays_.clear();
    layouts_.nextPass();
    controlIds_.clear();
    controlCommands_.clear();
    depth_ = 0;
    color_ = Color::white();
    backgroundColor_ = Color::white();
    skin_.reset();
    clickDelivered_ = false;
    readPointer();
}

// The GUI follows one finger at a time: the first that comes down while
// none is followed, until it lifts.
void Gui::readPointer() {
    // Both flags hold for a single pass, so they are cleared before the touches are read.
    pointer_.pressedThisFrame = false;
    pointer_.releasedThisFrame = false;
    const Input* input = engine_.findSystem<Input>();
    if (!input) {
        pointer_ = {};
        return;
    }
    if (pointer_.active) {
        const Touch* t = input->findTouch(pointer_.fingerId);
        if (!t || t->phase == TouchPhase::Canceled) {
            pointer_ = {};  // a cancelled press clicks nothing
        } else {
            pointer_.position = toGuiSpace(t->position);
            pointer_.releasedThisFrame = t->phase == TouchPhase::Ended;
        }
    }
    // A finger that was cancelled or has vanished frees the pointer, so another one can be taken
    // up in the same frame. One that has just lifted is still active and stays until endGui(), so
    // that its control can see the release.
    if (pointer_.active) return;
    for (const Touch& t : input->touches()) {
        if (t.phase != TouchPhase::Began || t.consumedByUi) continue;
        pointer_ = {};
        pointer_.active = true;
        pointer_.fingerId = t.fingerId;
        pointer_.position = pointer_.pressedAt = toGuiSpace(t.position);
        pointer_.pressedThisFrame = true;
        return;
    }
}

void Gui::endGui() {
    // A control drawn late in the pass may lie at a lower depth than an earlier one, so the press
    // cannot be settled while controls are still being drawn.
    if (pointer_.pressedThisFrame) resolvePress();
    if (pointer_.releasedThisFrame) pointer_ = {};
    // A press or step meant for a control that was not drawn again is dropped.
    pendingPress_.reset();
    pendingStep_.reset();
    listFocusTargets();
}

// Lists the controls at the lowest depth, which are drawn last and so lie in front. Those that
// cover the screen are neither listed nor allowed to set that depth: with a full-screen button at
// -10, two buttons at 0 and one at 5, the two at 0 are listed. With no controls in the pass the
// list is empty and coversScreen_ stays false.
void Gui::listFocusTargets() {
    focusTargets_.clear();
    coversScreen_ = false;
    if (controlCommands_.empty()) return;
    const auto coversAll = [this](const Rect& r) {
        const Rect n = normalized(r);
        // One pixel of slack at each edge lets a rect with rounded or fractional bounds count as
        // covering.
        return n.x <= 1 && n.y <= 1 && n.xMax() >= screenWidth() - 1 && n.yMax() >= screenHeight() - 1;
    };
    int top = 0;
    bool any = false;
    for (size_t index : controlCommands_) {
        const GuiDrawCommand& cmd = commands_[index];
        if (coversAll(cmd.rect)) continue;
        top = any ? std::min(top, cmd.depth) : cmd.depth;
        any = true;
    }
    // The GUI draws over the retained UI: a backdrop over the whole screen
    // (a dimmed pause, a page's shield) puts what is under it out of reach.
    for (const GuiDrawCommand& cmd : commands_)
        if (cmd.kind != GuiDrawKind::Label && coversAll(cmd.rect)) coversScreen_ = true;
    if (!any) return;
    // controlIds_ and controlCommands_ run in parallel: entry i of both belongs to the same
    // control, so they must be filled in pairs.
    for (size_t i = 0; i < controlCommands_.size(); ++i) {
        const GuiDrawCommand& cmd = commands_[controlCommands_[i]];
        if (cmd.depth != top || coversAll(cmd.rect)) continue;
        focusTargets_.push_back({controlIds_[i], normalized(cmd.rect),
                                 cmd.kind == GuiDrawKind::Button ? cmd.text : std::string(),
                                 cmd.kind == GuiDrawKind::SliderTrack});
    }
}

bool Gui::takePendingPress(const ControlId& id) {
    // One click is delivered in a pass. A press that finds it already spent stays pending, and
    // endGui() drops it.
    if (!pendingPress_ || !(*pendingPress_ == id) || clickDelivered_) return false;
    pendingPress_.reset();
    clickDelivered_ = true;
    return true;
}

void Gui::drawFocusRing(const Rect& rect, Color color) {
    if (!ringTexture_) ringTexture_ = Texture::solidWhite();
    int top = 0;
    // Starting from 0 puts the ring at depth -1 or lower, in front of all that has been drawn so
    // far in the pass.
    for (const GuiDrawCommand& c : commands_) top = std::min(top, c.depth);
    const float t = std::max(3.f, std::round(screenHeight() / 150.f));  // 5 px at 720 lines
    const Rect r{rect.x - t, rect.y - t, rect.width + 2 * t, rect.height + 2 * t};
    // The top and bottom edges take the corners and the sides are shortened by 2 * t, so no pixel
    // is covered twice and a translucent colour stays even.
    const Rect edges[] = {{r.x, r.y, r.width, t}, {r.x, r.yMax() - t, r.width, t},
                          {r.x, r.y + t, t, r.height - 2 * t}, {r.xMax() - t, r.y + t, t, r.height - 2 * t}};
    const int savedDepth = depth_;
    depth_ = top - 1;
    for (const Rect& e : edges) {
        GuiDrawCommand& cmd = push(GuiDrawKind::Texture, e, GUIStyle{});
        cmd.background = nullptr;
        cmd.texture = ringTexture_;
        cmd.imageRect = e;
        // Replaces the tint that push() took from the pass, so the ring keeps the colour it was
        // given.
        cmd.tint = color;
    }
    depth_ = savedDepth;
}

// The control under the press with the lowest depth takes it; among equal
// depths the one drawn first.
void Gui::resolvePress() {
    pointer_.hasHot = false;
    const GuiDrawCommand* best = nullptr;
    size_t bestControl = 0;
    for (size_t i = 0; i < controlCommands_.size(); ++i) {
        const GuiDrawCommand& cmd = commands_[controlCommands_[i]];
        // Tested against the place where the finger came down, not where it is now.
        if (!normalized(cmd.rect).contains(pointer_.pressedAt)) continue;
        if (!best || cmd.depth < best->depth) {
            best = &cmd;
            bestControl = i;
        }
    }
    if (best) {
        pointer_.hasHot = true;
        pointer_.hot = controlIds_[bestControl];
    }
}

// Goes by the controls recorded so far, at any depth, and not by labels, boxes or textures.
bool Gui::takesInputAt(Vec2 screenPoint) const {
    const Vec2 at = toGuiSpace(screenPoint);
    for (size_t index : controlCommands_)
        if (normalized(commands_[index].rect).contains(at)) return true;
    return false;
}

// The last pass's controls belong to the scene that is gone.
void Gui::sceneUnloaded() {
    // With the pointer kept, a control of the next scene with the same kind, rect and depth would
    // inherit the press.
    pointer_ = {};
    focusTargets_.clear();
    coversScreen_ = false;
    pendingPress_.reset();
    pendingStep_.reset();
    commands_.clear();
    underlays_.clear();
    controlIds_.clear();
    controlCommands_.clear();
    layouts_.clear();
    skin_.reset();
}

// Tells identical controls apart by counting the equal ones before it: three buttons with one rect
// and depth get occurrences 0, 1 and 2. The id must be made before it is added to controlIds_, or
// it would count itself, and at the depth the control is drawn with.
Gui::ControlId Gui::nextId(GuiDrawKind kind, const Rect& rect) {
    ControlId id{kind, rect, depth_, 0};
    for (const auto& other : controlIds_)
        if (other.kind == kind && other.rect == rect && other.depth == depth_) ++id.occurrence;
    return id;
}

// Captures the depth and tints in force now, so later changes do not reach back. The reference
// points into commands_ and the next push may move the storage: finish filling one command before
// pushing another.
GuiDrawCommand& Gui::push(GuiDrawKind kind, const Rect& rect, const GUIStyle& style) {
    GuiDrawCommand cmd;
    cmd.kind = kind;
    cmd.rect = rect;
    cmd.depth = depth_;
    cmd.order = static_cast<int>(commands_.size());
    cmd.style = style;
    cmd.background = style.background;
    cmd.tint = color_;
    cmd.backgroundTint = color_ * backgroundColor_;
    cmd.textColor = style.textColor * color_;
    commands_.push_back(std::move(cmd));
    return commands_.back();
}

TextFormat Gui::formatOf(const GUIStyle& style) const {
    return {style.fontSize > 0 ? style.fontSize : kDefaultFontSize, style.bold, style.alignment, style.wordWrap};
}

// Reads the rect and style already stored in the command. Image and text are both placed in the
// whole padded area, so content that has both may overlap.
void Gui::placeContent(GuiDrawCommand& cmd, const GUIContent& content) {
    const Rect area = cmd.style.padding.shrink(normalized(cmd.rect));
    if (content.image) {
        cmd.texture = content.image;
        cmd.imageRect = fitImage(*content.image, area, cmd.style.alignment);
    }
    if (!content.text.empty()) {
        cmd.text = content.text;
        cmd.textLayout = layouts_.layout(*fonts_, content.text, formatOf(cmd.style), area);
    }
}

// ---- controls -------------------------------------------------------------

void Gui::drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, ScaleMode mode) {
    if (!texture) return;
    Rect drawn = rect;
    if (mode == ScaleMode::ScaleToFit && texture->width() > 0 && texture->height() > 0) {
        // The infinite limit lets a plain texture be scaled up to fill the area, unlike a
        // control's image.
        drawn = fitImage(*texture, normalized(rect), TextAnchor::MiddleCenter, std::numeric_limits<float>::infinity());
        // A mirrored rect stays mirrored.
        if (rect.width < 0) drawn = {drawn.x + drawn.width, drawn.y, -drawn.width, drawn.height};
        // A drawn y of 10 with height 20 becomes y 30 with height -20: the same area, flipped.
        if (rect.height < 0) drawn = {drawn.x, drawn.y + drawn.height, drawn.width, -drawn.height};
    }
    GuiDrawCommand& cmd = push(GuiDrawKind::Texture, drawn, GUIStyle{});
    cmd.background = nullptr;
    cmd.texture = texture;
    cmd.imageRect = drawn;
}

// Underlays have their own list, so drawOrder(), the focus ring's depth and the screen cover test
// do not see them.
void Gui::drawUnderlay(const Rect& rect, const std::shared_ptr<Texture>& texture) {
    if (texture) underlays_.push_back({rect, texture, color_});
}

void Gui::drawUnderlay(const Rect& rect, Color color) { underlays_.push_back({rect, nullptr, color * color_}); }

void Gui::label(const Rect& rect, const GUIContent& content, const GUIStyle& style) {
    GuiDrawCommand& cmd = push(GuiDrawKind::Label, style.applyFixedSize(rect), style);
    placeContent(cmd, content);
}

void Gui::box(const Rect& rect, const GUIContent& content, const GUIStyle& style) {
    GuiDrawCommand& cmd = push(GuiDrawKind::Box, style.applyFixedSize(rect), style);
    placeContent(cmd, content);
}

bool Gui::button(const Rect& rect, const GUIContent& content, const GUIStyle& style) {
    const Rect r = style.applyFixedSize(rect);
    const ControlId id = nextId(GuiDrawKind::Button, r);
    controlIds_.push_back(id);
    // The index the command is about to get, so this must come before the push.
    controlCommands_.push_back(commands_.size());
    GuiDrawCommand& cmd = push(GuiDrawKind::Button, r, style);
    cmd.takesInput = true;
    const bool hot = isHot(id);
    cmd.held = hot && !pointer_.releasedThisFrame;
    if (cmd.held && style.activeBackground) cmd.background = style.activeBackground;
    placeContent(cmd, content);
    // The release has to land on the button too: a finger that slides off before lifting clicks
    // nothing.
    if (hot && pointer_.releasedThisFrame && !clickDelivered_ && normalized(r).contains(pointer_.position)) {
        clickDelivered_ = true;
        return true;
    }
    return takePendingPress(id);
}

// Returns the new value and stores none, so the caller passes it back in the next pass. leftValue
// may be the larger end: the range then runs downward, and lo and hi serve only to clamp.
float Gui::horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue, const GUIStyle& slider,
                            const GUIStyle& thumb) {
    const Rect track = slider.applyFixedSize(rect);
    const Rect area = normalized(track);
    const ControlId id = nextId(GuiDrawKind::SliderTrack, track);
    const float lo = std::min(leftValue, rightValue);
    const float hi = std::max(leftValue, rightValue);
    // Clamping cannot be relied on to remove a NaN, so it is replaced first.
    if (std::isnan(value)) value = leftValue;
    value = mathf::clamp(value, lo, hi);

    const float thumbW = thumb.fixedWidth > 0 ? thumb.fixedWidth : area.height;
    const float thumbH = thumb.fixedHeight > 0 ? thumb.fixedHeight : area.height;
    const float travel = std::max(area.width - thumbW, 0.f);
    const bool hot = isHot(id) && pointer_.active;
    if (hot) {
        // Puts the thumb's centre under the finger. On a track at x 0, 220 wide with a 20 wide
        // thumb, travel is 200 and a finger at 110 gives (110 - 10) / 200 = 0.5, which is 5 in a
        // range from 0 to 10. A thumb as wide as the track has no travel and gives the left value.
        const float t = travel > 0 ? mathf::clamp01((pointer_.position.x - area.x - thumbW * 0.5f) / travel) : 0.f;
        value = leftValue + (rightValue - leftValue) * t;
    } else if (pendingStep_ && *pendingStep_ == id) {
        // Right is towards the right end, whichever way the range runs.
        value = mathf::clamp(value + (rightValue - leftValue) * 0.05f * static_cast<float>(pendingSteps_), lo, hi);
        // A step is a twentieth of the range: from 10 to 0, one step right takes 10 to 9.5. It is
        // used up here, and a slider being dragged does not take it.
        pendingStep_.reset();
    }

    // The track alone is registered as a control; the thumb pushed below is just drawn, and a
    // press on it inside the track goes to the track.
    controlIds_.push_back(id);
    controlCommands_.push_back(commands_.size());
    GuiDrawCommand& bar = push(GuiDrawKind::SliderTrack, track, slider);
    bar.takesInput = true;
    bar.held = hot && !pointer_.releasedThisFrame;

    // Equal ends would divide 0 by 0; the thumb then rests at the left.
    const float t = rightValue != leftValue ? (value - leftValue) / (rightValue - leftValue) : 0.f;
    const Rect thumbRect{area.x + travel * t, area.y + (area.height - thumbH) * 0.5f, thumbW, thumbH};
    // This push may move commands_, so bar must not be used from here on.
    GuiDrawCommand& knob = push(GuiDrawKind::SliderThumb, thumbRect, thumb);
    knob.held = hot && !pointer_.releasedThisFrame;
    if (knob.held && thumb.activeBackground) knob.background = thumb.activeBackground;
    return value;
}

// Higher depths come first and the lowest last, on top; the stable sort keeps the order of the
// calls among equals. The pointers lead into commands_ and hold until it is next appended to or
// cleared.
std::vector<const GuiDrawCommand*> Gui::drawOrder() const {
    std::vector<const GuiDrawCommand*> out;
    out.reserve(commands_.size());
    for (const auto& c : commands_) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(),
                     [](const GuiDrawCommand* a, const GuiDrawCommand* b) { return a->depth > b->depth; });
    return out;
}

}  // namespace platform
