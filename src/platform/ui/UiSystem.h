// UiSystem: runs the retained UI. At the start of each frame (once the
// Input has applied its events) it hands fingers to the controls they come
// down on; after the GUI pass it lays out every active canvas and builds the
// frame's draw list. Inactive objects and disabled elements neither draw
// nor catch touches.
//
// Which element is under a finger: canvases by sortingOrder (higher on top,
// then the later enabled), inside a canvas later siblings and children over
// earlier ones, as they draw. The topmost element that catches touches (a
// graphic with raycastTarget, or a control's own rect) decides: the touch
// goes to the nearest control on it or its parents, or to nobody.
//
// One finger, one taker: a finger that comes down on an element that
// catches touches (a control or a panel) is marked as consumed in the
// Input, so the touch zones and the immediate GUI leave it alone; a finger
// that comes down on a control the immediate GUI drew in its last pass
// (which draws over the retained UI) is left to that GUI.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/gui/Font.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiNavigation.h"

namespace platform {

class Canvas;
class UISelectable;
class Input;

class UiSystem : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Gui; }
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void beginFrame() override;
    void endGui() override;
    void sceneUnloaded() override;

    // This frame's draw list, back to front (complete after the GUI pass).
    const std::vector<UiDrawCommand>& drawList() const { return commands_; }
    // The control a finger at `screenPoint` (origin bottom-left) would
    // reach, or null when none (or something that is not a control) is there.
    UISelectable* controlAt(Vec2 screenPoint);
    // Whether an element that catches touches lies at `screenPoint`.
    bool catchesAt(Vec2 screenPoint);

    // The controls a finger could press now, in drawing order: active,
    // interactable, drawn (a hidden touch control is not), and on top where
    // their centre is.
    std::vector<UISelectable*> reachableControls();
    // The controller's focus over the retained UI and the immediate GUI.
    UiNavigation& navigation() { return navigation_; }
    const UiNavigation& navigation() const { return navigation_; }

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    FontLibrary& fonts();

private:
    // An element that catches touches, where it is on screen.
    struct Hit {
        Rect screenRect;
        SceneObject* object;
    };
    std::vector<Canvas*> orderedCanvases() const;
    // The elements of the active canvases that catch touches, in drawing order.
    std::vector<Hit> collectHits();
    // The topmost catching element at the point (null when none).
    const Hit* topHit(const std::vector<Hit>& hits, Vec2 screenPoint) const;
    UISelectable* controlOf(const Hit& hit) const;
    void deliverTouches(Input& input);
    void buildDrawList();

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Ref<UISelectable>> captured_;  // finger -> control holding it
    std::vector<UiDrawCommand> commands_;
    std::unique_ptr<FontLibrary> ownFonts_;
    UiNavigation navigation_;
};

}  // namespace platform
