// PadRigInput: plays the player rig with a game controller. Each frame it
// finds the rigs whose touch controls are live (FPSInputControllerMobile
// enabled: a dialog that stops the touch controls stops the controller
// too) and does what the touch controls and the rig's buttons do:
//
//   left stick      walks, as the walking stick
//   right stick     turns, as the look pad; slower while scoped
//   fire            the rifle's Shoot while held, as the fire zone; with the
//                   launcher raised, the rocket button
//   scope           held: the scope button's AimGun up, and down on release
//   zoom in / out   the zoom step buttons' AimGunPositive / AimGunNegative
//   reload, grenade, switch weapon (rifle/launcher toggle, else next rifle),
//   next weapon     press the rig's button of that name when it is shown,
//                   so a level without switching keeps it without
//   jump            the jump the touch controls read
//
// Confirm (A) presses the shown dialog button that goes on with the game
// (the pause panel's Resume, the briefing's OK, the clear screen's Next);
// once the menus' focus is up (UiNavigation), A is the focus's, and the
// focus starts on that button. While it plays the player it tells the
// PadInput so (drivingPlay), and the focus stays down.
//
// Which control is which comes from the PadInput's table (PadBindings).
// Start pauses through the same path as Escape (EscapeHook).
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {
class PadInput;
class SceneObject;
class UIButton;
}  // namespace platform

namespace game {

class FPSInputControllerMobile;

class PadRigInput : public platform::EngineSystem {
public:
    platform::SystemPhase phase() const override { return platform::SystemPhase::Logic; }
    explicit PadRigInput(platform::Engine& engine);

    // Look input per second at full right stick (about 120 degrees a second
    // at the controller's default sensitivity). A rig authored with another
    // touch look multiplier scales it by the same ratio; the player's look
    // sensitivity acts in the first-person controller, for both.
    float lookSpeed = 8.f;
    // Extra slow-down of the stick while scoped, on top of the rifle's own
    // zoomed look multiplier: a thumb is coarser than a finger on glass.
    float scopedLookScale = 0.6f;

    void beginFrame() override;

private:
    void confirm();
    void drive(FPSInputControllerMobile& touch, const platform::PadInput& pad);
    void steer(FPSInputControllerMobile& touch, const platform::PadInput& pad, bool scoped);
    void weapons(FPSInputControllerMobile& touch, const platform::PadInput& pad, bool scoped);
    // The rig's button of that name while a tap would reach it.
    static platform::UIButton* shownButton(platform::SceneObject& rig, std::string_view name);
    // Clicks the first shown button of the rig with one of these names.
    static bool pressButton(platform::SceneObject& rig, std::initializer_list<const char*> names);

    platform::Engine& engine_;
};

}  // namespace game
