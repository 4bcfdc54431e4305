// PlayerSettings: brings the player's stored choices to the rig while it
// plays, so a change on the settings page takes hold at once. The keys, with
// what an unset key means (values out of range are taken to the nearest end):
//   "XSens" / "YSens"   look sensitivity, 1..40 (the level sensitivity
//                       panel's keys; unset leaves the rig's own)
//   "InvertLook"        1: pushing the mouse, stick or finger up looks down (0)
//   "HitMarker"         0: no mark on a hit that does not kill (1)
//   "TouchControls"     0: the on-screen controls stay hidden (1)
//   "LeftHanded"        1: the touch controls mirrored left for right (0)
//   "TouchButtonSize"   size of the touch controls, 0.6..1.3 (1)
//   "TouchOpacity"      opacity of the touch controls, 0.2..1 (1)
//   "Key..."            the keyboard keys (KeyBindings)
// The sound, music and master volumes, full screen and the render quality
// are read where they act (the level controllers, the audio system, the
// window and the renderer); game::prefs below holds their names and ranges.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/kit/TouchZone.h"

namespace platform {
class PrefStore;
class RectTransform;
class UIGraphic;
}  // namespace platform

namespace game {

// The names of the player's settings in the store and the ranges they keep to.
namespace prefs {
inline constexpr const char* InvertLook = "InvertLook";
inline constexpr const char* HitMarker = "HitMarker";
inline constexpr const char* TouchControls = "TouchControls";
inline constexpr const char* LeftHanded = "LeftHanded";
inline constexpr const char* TouchButtonSize = "TouchButtonSize";
inline constexpr const char* TouchOpacity = "TouchOpacity";
inline constexpr const char* MasterVolume = "MasterVolume";  // read by the audio system
inline constexpr const char* FullScreen = "FullScreen";      // read by the window
inline constexpr const char* Quality = "Quality";            // 0 low, 1 default, 2 high; read by the renderer
inline constexpr const char* AntiAliasing = "AntiAliasing";  // 0 or 1; unset: the window's own

struct Range {
    float min, max;
    float unset;  // the value of an absent key
    float step;   // one press of the settings page's arrows
    float clamp(float v) const;
    float stepped(float v, int direction) const;
};
inline constexpr Range kLookSensitivity{1.f, 40.f, 15.f, 2.5f};
// Past 130% the rig's bottom row of buttons runs into the ammunition count
// on a 16:9 screen.
inline constexpr Range kTouchButtonSize{0.6f, 1.3f, 1.f, 0.1f};
inline constexpr Range kTouchOpacity{0.2f, 1.f, 1.f, 0.1f};
inline constexpr Range kVolume{0.f, 1.f, 1.f, 0.1f};

float readFloat(const platform::PrefStore& store, const char* key, const Range& range);
bool readFlag(const platform::PrefStore& store, const char* key, bool unset);
void toggleFlag(platform::PrefStore& store, const char* key, bool unset);
platform::TouchLayout touchLayout(const platform::PrefStore& store);
}  // namespace prefs

class PlayerSettings : public platform::Component {
public:
    // HUD read-outs beside the touch buttons (authored). Those of
    // buttonReadouts belong to a button (the grenade count over its button):
    // they move as the buttons do, mirrored and with the size, but keep their
    // own size. Those of mirroredReadouts only change sides with them.
    std::vector<platform::Ref<platform::SceneObject>> buttonReadouts;
    std::vector<platform::Ref<platform::SceneObject>> mirroredReadouts;

    void describe(platform::Fields& f) override;
    // Also sets the master volume to the stored "Sound", as the mission
    // levels' controllers do, so the HUD levels and the range play at the
    // player's sound volume too (an unset "Sound" leaves it as it is).
    void onStart() override;
    void onFrame() override { apply(); }

    void apply();

private:
    // A touch button of the rig's HUD as it was authored.
    struct AuthoredButton {
        platform::Ref<platform::RectTransform> rect;
        platform::Vec2 anchorMin, anchorMax, pivot, position, size;
        bool resized = true;   // a button; false: a read-out keeping its size
        bool scaled = true;    // its offset grows with the buttons
        std::vector<std::pair<platform::Ref<platform::UIGraphic>, float>> alphas;
    };
    void applyLook(const platform::PrefStore& store);
    void applyTouchLayout(const platform::PrefStore& store);
    void findTouchButtons();
    void addAuthored(platform::SceneObject& o, bool button, bool scaled);
    void placeTouchButtons(const platform::TouchLayout& layout);

    bool buttonsFound_ = false;
    std::vector<AuthoredButton> buttons_;
    platform::TouchLayout placed_;
};

}  // namespace game
