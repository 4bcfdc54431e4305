// PauseOverlay: the pause of a place without a pause panel of its own (the
// practice range). PauseGame stops game time, takes the controls from the
// player and shows a small panel with Resume, Restart, Settings and Quit; Escape (the
// app calls PauseGame, then ResumeGame) or Resume gives them back. Quit
// leaves for the menu scene, or closes the game when there is none.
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

class PauseOverlay : public platform::Component {
public:
    std::string menuScene = "Menu";  // where Quit goes

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onGui() override;
    void onDisable() override;

    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void QuitGame();
    // Pauses (when not yet) and opens the settings page.
    void ShowSettings();

    bool paused() const { return paused_; }
    bool settingsShown() const { return settings_; }

private:
    void drawPanel();
    void drawSettings();
    void toggle(const char* key, int whenUnset);
    void stepSensitivity(float by);
    void setPlayerControls(bool on);

    bool paused_ = false;
    bool settings_ = false;  // the settings page is up instead of the buttons
    // The controls this pause switched off, given back on resume.
    std::vector<platform::Ref<platform::Component>> stopped_;
    std::shared_ptr<platform::Texture> white_;
};

}  // namespace game
