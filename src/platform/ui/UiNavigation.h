// UiNavigation: a couch player drives the menus and panels with the
// controller. The d-pad or the left stick moves a focus between the
// controls shown (the retained UI's buttons and sliders, and the immediate
// GUI's controls of its topmost layer) by where they are on screen; A
// presses the focused control, B presses the screen's way back (a control
// named or labelled "Back", "Resume" or "Close"; where there is none, it
// does what Escape does there). Left and right step a
// focused slider, and a "<" ... ">" pair of buttons on one row (a stepper)
// is one stop whose arrows left and right press.
//
// The focus shows as a bright frame, only while the controller is the
// device in use (a finger, the mouse or a key hides it), and not while the
// controller plays the player (PadInput::drivingPlay). The first press that
// brings the focus up only shows it.
//
// The UiSystem runs it after each GUI pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/gui/Gui.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class Engine;
class PadInput;
class UISelectable;

class UiNavigation {
public:
    // Names of controls the focus starts on when it has none, in order of
    // preference (the game's "go on" buttons); otherwise the retained UI's
    // first control, or the GUI's first.
    std::vector<std::string> preferredFirst;
    Color ringColor{1.f, 0.82f, 0.1f, 1.f};
    // A stick held in one direction steps again after this, then at the pace.
    float repeatDelay = 0.4f;
    float repeatPace = 0.16f;

    // This frame's controller input against what is shown after the GUI pass.
    void update(Engine& engine);
    // Whether the focus was shown with a control under it after the last
    // update: A and B belong to it then.
    bool active() const { return shown_ && hasFocus_; }
    // The name of the focused control (its object's name, or the GUI
    // button's text), "" when the focus is down.
    std::string focusedName() const { return active() ? focusName_ : std::string(); }
    // The focused control of the retained UI (null when none or a GUI one).
    UISelectable* focusedControl() const;
    // The focus ring of the retained UI, appended to its draw list.
    void appendRing(std::vector<UiDrawCommand>& commands) const;
    void reset();

private:
    struct Target {
        Rect rect;  // GUI space
        Ref<UISelectable> control;
        std::optional<GuiControlId> guiId;
        std::optional<GuiControlId> plusId;  // a stepper's ">" (this target is its "<")
        std::string name;
        bool slider = false;
    };
    enum class Direction { None, Up, Down, Left, Right };

    std::vector<Target> collect(Engine& engine, Gui* gui) const;
    Direction readDirection(const PadInput& pad, double now);
    int findFocus(const std::vector<Target>& targets) const;
    int defaultFocus(const std::vector<Target>& targets) const;
    static int neighbour(const std::vector<Target>& targets, int from, Direction d);
    void act(const std::vector<Target>& targets, int at, Direction d, const PadInput& pad, Gui* gui, Engine& engine);
    void wayBack(const std::vector<Target>& targets, Gui* gui, Engine& engine);
    void focusOn(const Target& t);
    void press(const Target& t, Gui* gui, int step, Engine& engine);

    bool shown_ = false;
    bool hasFocus_ = false;
    Ref<UISelectable> focusControl_;
    std::optional<GuiControlId> focusGui_;
    Rect ring_;        // GUI space
    std::string focusName_;
    float ringScreenHeight_ = 720;
    bool ringInGui_ = false;
    Direction held_ = Direction::None;
    double nextRepeat_ = 0;
    mutable std::shared_ptr<Texture> ringTexture_;
};

}  // namespace platform
