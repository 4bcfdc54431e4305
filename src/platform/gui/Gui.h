// The immediate-mode GUI: components draw textures, labels, boxes, buttons
// and sliders during onGui; the Gui keeps what they drew as the frame's draw
// list and answers their controls from the Input's touches (the mouse is
// touch 0 on the desktop).
//
// GUI space: pixels, origin top-left, y down (touches arrive bottom-left and
// are turned over here).
//
// State (depth, tint, background tint, current skin) is set by the drawing
// components and stays in force for the rest of the GUI pass; each pass
// starts at depth 0, white tints and the default skin.
//
// Depth and input: a lower depth draws on top and takes input first. Because
// the components of a pass draw in no particular depth order, a press is
// resolved when its frame's pass has ended, against every control that pass
// drew: the control under the finger with the lowest depth takes it (between
// controls of equal depth, the one drawn first). That control is "hot" until
// the finger lifts; the button reports its click in the pass of the frame the
// finger lifts, if the finger is still inside it. Fingers that a
// retained-UI control took (Touch::consumedByUi) are not followed. A press that begins outside
// a button never clicks it, and a covered button never sees a press.
// Controls are told apart across frames by their kind, rect and depth (and
// by their order among controls alike in all three), so a control keeps its
// press as long as it is drawn in the same place.
//
// A controller reaches the controls through the focus (UiNavigation): after
// each pass the Gui lists the controls of its topmost layer as focus
// targets; a target the navigation presses answers as clicked in the next
// pass, a slider it steps moves by a twentieth of its range, and the focus
// ring it asks for is drawn over everything.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/TextLayout.h"
#include "platform/gui/TextLayoutCache.h"
#include "platform/render/Texture.h"

namespace platform {

// What a control shows: a text, an image, or both.
struct GUIContent {
    std::string text;
    std::shared_ptr<Texture> image;
    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t) {}
    GUIContent(std::shared_ptr<Texture> i) : image(std::move(i)) {}
};

// How a drawn texture meets its rect: stretched over all of it, or whole
// and undistorted, as large as fits and centred in it (a round icon laid
// out in screen fractions stays round on any screen shape).
enum class ScaleMode { StretchToFill, ScaleToFit };

enum class GuiDrawKind { Texture, Label, Box, Button, SliderTrack, SliderThumb };
const char* guiDrawKindName(GuiDrawKind kind);

// One thing drawn in the pass. The renderer draws, back to front
// (Gui::drawOrder()): the style's background over `rect` tinted with
// `backgroundTint`, then `texture` over `imageRect` tinted with `tint`, then
// the text of `textLayout` in `textColor`. A negative width or height draws
// the image mirrored over the band it spans.
struct GuiDrawCommand {
    GuiDrawKind kind = GuiDrawKind::Texture;
    Rect rect;       // as asked, after the style's fixed size
    int depth = 0;
    int order = 0;   // position in the pass
    std::shared_ptr<Texture> background;  // from the style (active one while held)
    std::shared_ptr<Texture> texture;     // DrawTexture's texture or the content's image
    Rect imageRect;                       // where `texture` goes
    std::string text;
    GUIStyle style;                       // copy as it was when drawn
    Color tint = Color::white();          // GUI tint
    Color backgroundTint = Color::white(); // GUI tint x background tint
    Color textColor = Color::black();     // style's text colour x GUI tint
    TextLayout textLayout;                // lines placed in the content rect
    bool takesInput = false;
    bool held = false;  // a button or thumb the finger is pressing
};

// What the pass lays under the retained UI (a view through a scope, the
// black beside it): the canvases' buttons and texts draw over it, the rest
// of the pass over them.
struct GuiUnderlay {
    Rect rect;
    std::shared_ptr<Texture> texture;  // none: a plain colour
    Color tint;                        // as asked, times the GUI tint
};

// Tells a control apart across passes: its kind, rect and depth, and its
// order among controls alike in all three.
struct GuiControlId {
    GuiDrawKind kind = GuiDrawKind::Button;
    Rect rect;
    int depth = 0;
    int occurrence = 0;
    bool operator==(const GuiControlId&) const = default;
};

// A control of the last pass's topmost layer a controller can focus.
struct GuiFocusTarget {
    GuiControlId id;
    Rect rect;         // GUI space
    std::string text;  // the button's text ("" for a slider or an image)
    bool slider = false;
};

class Gui : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Gui; }
    explicit Gui(Engine& engine);
    ~Gui() override;

    // ---- state for the rest of the pass
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }
    // The current skin (the default skin when none is set). Changes made
    // through it change that skin for everyone drawing with it.
    GUISkin& skin();
    void setSkin(std::shared_ptr<GUISkin> skin);  // null restores the default
    GUISkin& defaultSkin() { return *defaultSkin_; }
    // Size used for styles whose font size is 0.
    static constexpr int kDefaultFontSize = 16;

    // ---- controls (rects in GUI space)
    void drawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                     ScaleMode mode = ScaleMode::StretchToFill);
    // `texture`, or plain `color`, over `rect` beneath the retained UI (see GuiUnderlay).
    void drawUnderlay(const Rect& rect, const std::shared_ptr<Texture>& texture);
    void drawUnderlay(const Rect& rect, Color color);
    void label(const Rect& rect, const GUIContent& content, const GUIStyle& style);
    void label(const Rect& rect, const GUIContent& content) { label(rect, content, skin().label); }
    void box(const Rect& rect, const GUIContent& content, const GUIStyle& style);
    void box(const Rect& rect, const GUIContent& content) { box(rect, content, skin().box); }
    // True in the pass of the frame a press that began on this button (as
    // the topmost control) ends inside it.
    bool button(const Rect& rect, const GUIContent& content, const GUIStyle& style);
    bool button(const Rect& rect, const GUIContent& content) { return button(rect, content, skin().button); }
    // The value after this frame's drag: the thumb follows the finger that
    // pressed the slider (from the frame after the press). Clamped to the
    // range (either order of the ends).
    float horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue,
                           const GUIStyle& slider, const GUIStyle& thumb);
    float horizontalSlider(const Rect& rect, float value, float leftValue, float rightValue) {
        return horizontalSlider(rect, value, leftValue, rightValue, skin().horizontalSlider,
                                skin().horizontalSliderThumb);
    }

    // ---- screen
    float screenWidth() const;
    float screenHeight() const;
    // x and width as fractions of the screen width, y and height of its
    // height, taken from the screen as it is now.
    Rect fractionRect(float x, float y, float width, float height) const;

    // ---- what was drawn
    // This pass's commands in the order drawn (during the pass: so far).
    const std::vector<GuiDrawCommand>& drawList() const { return commands_; }
    // The same commands back to front: higher depth first, then drawn order.
    std::vector<const GuiDrawCommand*> drawOrder() const;
    // This pass's underlays, in the order drawn; all of them lie under the retained UI.
    const std::vector<GuiUnderlay>& underlays() const { return underlays_; }
    FontLibrary& fonts() { return *fonts_; }
    // Whether a control that takes input (button, slider) was drawn at
    // `screenPoint` (origin bottom-left) in the last completed pass.
    bool takesInputAt(Vec2 screenPoint) const;
    // Whether the finger the GUI follows is down.
    bool pointerDown() const { return pointer_.active; }

    // ---- the controller's focus
    // The controls of the last completed pass's topmost layer (the lowest
    // depth drawn), in the order drawn; a control that covers the whole
    // screen (a shield that catches stray presses) is not one.
    const std::vector<GuiFocusTarget>& focusTargets() const { return focusTargets_; }
    // Whether the last pass drew a backdrop over the whole screen: what lies
    // under the GUI (the retained UI) is out of reach.
    bool coversScreen() const { return coversScreen_; }
    // The target answers as clicked (a button) or moves by `steps`
    // twentieths of its range (a slider) in the next pass.
    void pressTarget(const GuiControlId& id) { pendingPress_ = id; }
    void stepTarget(const GuiControlId& id, int steps) {
        pendingStep_ = id;
        pendingSteps_ = steps;
    }
    // A frame of `color` around `rect` (GUI space), over everything this pass drew.
    void drawFocusRing(const Rect& rect, Color color);

    void beginGui() override;
    // Each component's GUI code starts from depth 0 and the default skin.
    void beforeComponentGui(Component&) override;
    void endGui() override;
    void sceneUnloaded() override;

private:
    using ControlId = GuiControlId;
    struct Pointer {
        bool active = false;
        int fingerId = 0;
        Vec2 position;    // GUI space, this frame
        Vec2 pressedAt;   // GUI space
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool hasHot = false;
        ControlId hot;
    };

    void readPointer();
    Vec2 toGuiSpace(Vec2 screen) const;
    ControlId nextId(GuiDrawKind kind, const Rect& rect);
    bool isHot(const ControlId& id) const { return pointer_.hasHot && pointer_.hot == id; }
    GuiDrawCommand& push(GuiDrawKind kind, const Rect& rect, const GUIStyle& style);
    void placeContent(GuiDrawCommand& cmd, const GUIContent& content);
    TextFormat formatOf(const GUIStyle& style) const;
    void resolvePress();
    void listFocusTargets();
    bool takePendingPress(const ControlId& id);

    Engine& engine_;
    std::unique_ptr<FontLibrary> fonts_;
    TextLayoutCache layouts_;
    std::shared_ptr<GUISkin> defaultSkin_;
    std::shared_ptr<GUISkin> skin_;
    int depth_ = 0;
    Color color_ = Color::white();
    Color backgroundColor_ = Color::white();
    std::vector<GuiDrawCommand> commands_;
    std::vector<GuiUnderlay> underlays_;
    // The controls that take input this pass: their ids, and (same index)
    // where their command is in commands_.
    std::vector<ControlId> controlIds_;
    std::vector<size_t> controlCommands_;
    Pointer pointer_;
    bool clickDelivered_ = false;
    std::vector<GuiFocusTarget> focusTargets_;
    bool coversScreen_ = false;
    std::optional<ControlId> pendingPress_;
    std::optional<ControlId> pendingStep_;
    int pendingSteps_ = 0;
    std::shared_ptr<Texture> ringTexture_;
};

}  // namespace platform
