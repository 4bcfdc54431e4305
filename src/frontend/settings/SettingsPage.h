// SettingsPage: the player's settings, one page for the main menu and the
// pause of a level. It draws while its object is active and it is enabled,
// over everything else, in five tabs:
//   Look     look sensitivity left/right and up/down, invert look, hit marker
//   Touch    show the touch controls, left-handed layout, button size, opacity
//   Sound    master, sound and music volume
//   Display  full screen, anti-aliasing, quality
//   Keys     the keyboard keys: click an action, then press its new key
// Every choice goes to the preference store at once (names and ranges in
// weapons/PlayerSettings.h), where the rig, the audio system, the window and
// the renderer pick it up.
//
// Back (the page's button, or Escape through escape()) runs the host's back
// action when it set one, else the authored onBack bindings (the main menu's
// "OK"), else disables the page again (a page authored disabled beside a
// pause panel, opened by a button bound to Show). While an action waits for
// its key, Escape only cancels the wait.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiCall.h"

namespace platform {
class Operations;
class PrefStore;
class Texture;
}  // namespace platform

namespace game {

struct KeyAction;

class SettingsPage : public platform::Component {
public:
    enum class Tab { Look, Touch, Sound, Display, Keys };
    static constexpr int kTabCount = 5;

    std::vector<platform::UiCall> onBack;  // authored: what Back does without a host action

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onEnable() override;
    void onGui() override;

    // Bound to the page's Back button; also the host's way to leave.
    void Back();
    // Enables the page (a button's way to open it).
    void Show() { setEnabled(true); }
    // Escape pressed while the page is up.
    void escape();
    void setBackAction(std::function<void()> back) { back_ = std::move(back); }

    Tab tab() const { return tab_; }
    void showTab(Tab tab);
    // The action waiting for its new key, or null.
    const KeyAction* waitingForKey() const { return waiting_; }
    bool shown() const { return isActiveAndEnabled(); }

private:
    struct Layout;
    Layout layout() const;
    void drawFrame(const Layout& l);
    void drawTabs(const Layout& l);
    void drawLook(const Layout& l);
    void drawTouch(const Layout& l);
    void drawSound(const Layout& l);
    void drawDisplay(const Layout& l);
    void drawKeys(const Layout& l);
    void drawFooter(const Layout& l);

    // One row: the name on the left, the control on the right.
    void label(const platform::Rect& row, const std::string& text);
    bool toggleRow(const platform::Rect& row, const std::string& name, const std::string& value);
    // Returns -1, 0 or +1 for the arrow pressed.
    int stepperRow(const platform::Rect& row, const std::string& name, const std::string& value);
    // While an action waits for its key only that action's button and, if
    // live, Back take presses.
    bool button(const platform::Rect& r, const std::string& text, bool highlighted = false, bool liveWhileWaiting = false);

    void takeKey();
    void volumeChanged();

    Tab tab_ = Tab::Look;
    const KeyAction* waiting_ = nullptr;
    uint64_t waitingSinceFrame_ = 0;
    // After a key is taken by a click, buttons stay quiet until it is let go,
    // so the click that chose a mouse button does not also press a row.
    bool quietUntilRelease_ = false;
    bool openedInPause_ = false;  // game time stood still when the page opened
    std::function<void()> back_;
    std::shared_ptr<platform::Texture> white_;
    float fontSize_ = 16;
};

}  // namespace game
