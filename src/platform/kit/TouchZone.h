// TouchZone: one on-screen touch area of the player's touch controls (move
// stick, aim pad, fire and zoom buttons). It is a plain record, authored
// inside the component that owns it, not a component itself.
//
// Placement: `rect` is in GUI pixels (origin top-left, y down), offset from
// the anchor point, which is a fraction of the screen (0,0 top-left, 1,1
// bottom-right). A zone anchored at (1, 1) with rect (-300, -300, 250, 250)
// keeps to the bottom-right corner on every screen size.
//
// The player's layout (TouchLayout: mirrored for the left hand, larger or
// smaller, fainter) applies on top of the authored placement: a mirrored
// zone keeps its distance from the opposite edge, and a scaled zone scales
// with its offset from the anchor, so a corner cluster grows out of its
// corner without its zones running into each other.
//
// Fingers: the zone counts every touch that lies inside it, wherever it came
// down. A finger that slides in from elsewhere is taken up where it enters
// (its directions are measured from there); one that slides out is dropped,
// so its directions go back to zero. The zone reads the engine's Input
// (Engine::current()) and brings its finger records up to date once per
// frame, on the first query of that frame, so any number of queries in a
// frame agree with each other. A zone that is not queried in some frame (its
// owner is disabled) picks up again afterwards with the fingers inside it.
//
//   if (touchShoot.pressed()) gun.Shoot();
//   Vec2 d = touchAim.dragDirection();
//   controller.look(Vec2(d.x, -d.y) * TouchSensMult);
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class Input;
struct Touch;

// How the player wants the touch controls: set at run time, not authored.
struct TouchLayout {
    bool mirrored = false;  // left-handed: left and right swap
    float scale = 1.f;      // size of the zones and their offsets
    float opacity = 1.f;    // alpha of what the zones draw
    bool operator==(const TouchLayout&) const = default;
};

class TouchZone {
public:
    // ---- authored
    Rect rect{0, 0, 200, 200};  // GUI pixels, relative to the anchor point
    Vec2 anchor{0, 0};          // fraction of the screen, GUI orientation
    std::shared_ptr<Texture> background;  // drawn over the zone's rect
    std::shared_ptr<Texture> knob;        // drawn where the finger holds the zone
    float knobSize = 0.4f;  // knob edge as a fraction of the zone's smaller side
    float knobEase = 0.3f;  // fraction of the way the knob moves to its goal per draw

    void describe(Fields& f);

    void setLayout(const TouchLayout& layout) { layout_ = layout; }
    const TouchLayout& layout() const { return layout_; }

    // ---- queries (screen space: pixels, origin bottom-left, unless stated)
    // True in a frame in which some touch lies inside the zone and has just
    // come down or rests; a finger moving inside the zone does not count.
    bool pressed();
    // True in a frame in which some touch inside the zone ends or is
    // cancelled.
    bool released();
    // Unit vector from where the zone's first finger came down in (or
    // entered) the zone to where it is now, x right and y up; zero with no
    // finger in the zone or one back on its start.
    Vec2 touchDirection();
    // That finger's displacement in pixels from a reference point, x right
    // and y DOWN. The reference starts where the finger came down in (or
    // entered) the zone and moves half-way to the finger every frame, so the
    // value fades to zero when the finger stops. Zero with no finger in the
    // zone.
    Vec2 dragDirection();
    // True while some finger is down inside the zone.
    bool held();
    // Draws the background over the zone and the knob, which eases towards
    // the finger while the zone is held and back to the centre otherwise.
    // Call inside onGui; needs the engine's Gui.
    void draw();

    // The zone on the current screen, in GUI pixels and in screen pixels.
    Rect guiRect() const;
    Rect screenRect() const;
    // Where the knob was last drawn (centre, GUI pixels).
    Vec2 knobCentre() const { return knobCentre_; }

private:
    // A finger inside the zone this frame.
    struct Finger {
        int id = 0;
        Vec2 downAt{};     // where it touched down in, or entered, the zone
        Vec2 position{};   // where it is this frame
        Vec2 reference{};  // drifting reference of dragDirection
        Vec2 drag{};       // this frame's drag displacement (screen, y up)
        bool resting = false;  // began or stationary this frame
        bool ending = false;   // ended or cancelled this frame
    };

    // Brings the finger records to this frame; a no-op after the first call.
    void sync();
    void drawArt(const Rect& area);
    void follow(const Input& input);
    const Finger* primary() const;

    TouchLayout layout_;
    std::vector<Finger> fingers_;
    uint64_t syncedFrame_ = 0;
    bool everSynced_ = false;
    Vec2 knobCentre_{};
    bool knobPlaced_ = false;
};

}  // namespace platform
