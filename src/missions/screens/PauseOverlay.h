// PauseOverlay: the pause of a place without a pause panel of its own (the
// practice range). PauseGame stops game time, takes the controls from the
// player and shows a small panel with Resume, Restart, Settings and Quit; Escape (the
// app calls PauseGame, then ResumeGame) or Resume gives them back. Settings
// opens the game's settings page (SettingsPage) in place of the panel; its
// Back, or Escape, comes back to the panel. Quit leaves for the menu scene,
// or closes the game when there is none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class Texture;
}  // namespace platform

namespace game {

class SettingsPage;

class PauseOverlay : public platform::Component {
public:
    std::string menuScene = "Menu";  // where Quit goes

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onWake() override;
    void onGui() override;
    void onDisable() override;

    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void QuitGame();
    // Pauses (when not yet) and opens the settings page.
    void ShowSettings();
    // Back from the settings page to the pause panel.
    void HideSettings();

    bool paused() const { return paused_; }
    bool settingsShown() const;
    SettingsPage* settingsPage() const { return page_.get(); }

private:
    void drawPanel();
    void setPlayerControls(bool on);

    bool paused_ = false;
    platform::Ref<SettingsPage> page_;  // on this object, enabled while shown
    // The controls this pause switched off, given back on resume.
    std::vector<platform::Ref<platform::Component>> stopped_;
    std::shared_ptr<platform::Texture> white_;
};

}  // namespace game
