/*
 * Pauses the game by freezing time and switching off the player's controls, and draws a small
 * immediate-mode panel while that lasts. paused_ governs it all: PauseGame and ResumeGame act just
 * on a change of it, and onGui draws nothing without it. Restart and Quit go through ResumeGame
 * before they load a scene, and onDisable covers a scene left by another way. The settings page is
 * a component on the same object; while it is enabled the pause holds but the panel is not drawn.
 */
#include "missions/screens/PauseOverlay.h"

#include <algorithm>

#include "foundation/PauseStaticVar.h"
#include "frontend/settings/SettingsPage.h"
#include "missions/screens/PanelDepth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiFacade.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/render/Texture.h"
#include "platform/services/Services.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

namespace {

// The panel: a column in the middle of the screen, sized by its height.
constexpr int kRows = 4;

struct PanelLayout {
    Rect panel, title, buttons[kRows];
};

// Sizes follow the screen height, with minimums that take over on small screens. A height of 1080
// gives buttons of 453.6 by 91.8 and a gap of 32.13; a height of 400 gives 200 by 40 and a gap of
// 14. rows must not exceed kRows, the size of the button array.
PanelLayout layoutFor(float width, float height, int rows) {
    const float buttonH = std::max(40.f, height * 0.085f);
    const float buttonW = std::max(200.f, height * 0.42f);
    const float gap = buttonH * 0.35f;
    const float titleH = buttonH * 1.2f;
    const float panelW = buttonW + 2 * gap;
    // The rows + 1 gaps are half a gap above the title, half below it, one between neighbouring
    // buttons and one under the last. With 4 rows at height 400 that is 48 + 160 + 70 = 278.
    const float panelH = titleH + static_cast<float>(rows) * buttonH + static_cast<float>(rows + 1) * gap;
    PanelLayout l;
    l.panel = {(width - panelW) / 2, (height - panelH) / 2, panelW, panelH};
    l.title = {l.panel.x, l.panel.y + gap * 0.5f, panelW, titleH};
    for (int i = 0; i < rows; ++i)
        l.buttons[i] = {l.panel.x + gap, l.title.y + titleH + gap * 0.5f + static_cast<float>(i) * (buttonH + gap),
                        buttonW, buttonH};
    return l;
}

// The dimmed screen, the panel and its title; the title's style is returned
// for the labels that follow it.
GUIStyle drawBackdrop(const PanelLayout& l, const std::shared_ptr<Texture>& white, const char* heading, float titleScale) {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    GUI::setDepth(kPanelDepth);
    // The white texture is tinted by the GUI colour, so the colour is changed for each rectangle
    // and put back before the title, which would otherwise be tinted too.
    const Color before = GUI::color();
    GUI::setColor({0, 0, 0, 0.45f});
    GUI::DrawTexture({0, 0, w, h}, white);
    GUI::setColor({0.08f, 0.1f, 0.09f, 0.92f});
    GUI::DrawTexture(l.panel, white);
    GUI::setColor(before);
    GUIStyle title = GUI::skin().label;
    title.fontSize = static_cast<int>(l.title.height * titleScale);
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    title.textColor = {1, 1, 1, 1};
    GUI::Label(l.title, heading, title);
    return title;
}
}  // namespace

void PauseOverlay::describe(Fields& f) {
    Component::describe(f);
    f.field("menuScene", menuScene);
}

void PauseOverlay::operations(Operations& ops) {
    ops.add("PauseGame", &PauseOverlay::PauseGame);
    ops.add("ResumeGame", &PauseOverlay::ResumeGame);
    ops.add("RestartGame", &PauseOverlay::RestartGame);
    ops.add("QuitGame", &PauseOverlay::QuitGame);
    ops.add("ShowSettings", &PauseOverlay::ShowSettings);
    ops.add("HideSettings", &PauseOverlay::HideSettings);
}

void PauseOverlay::onWake() {
    page_ = object().addComponent<SettingsPage>();
    // Switched off at once, so the page stays hidden until ShowSettings enables it.
    page_->setEnabled(false);
    page_->setBackAction([this] { HideSettings(); });
}

bool PauseOverlay::settingsShown() const { return page_ && page_->enabled(); }

void PauseOverlay::PauseGame() {
    // A second pass through here would empty the list of stopped controls and find them already
    // disabled, so resuming would give none of them back. ShowSettings relies on this when the
    // game is already paused.
    if (paused_) return;
    paused_ = true;
    PauseStaticVar::isPaused = true;
    time().setTimeScale(0);
    setPlayerControls(false);
    Log::info("PauseGame");
}

void PauseOverlay::ResumeGame() {
    // Without a pause of its own the overlay leaves time scale and controls alone. After one, the
    // time scale becomes 1, whatever it was before the pause.
    if (!paused_) return;
    paused_ = false;
    if (page_) page_->setEnabled(false);
    PauseStaticVar::isPaused = false;
    time().setTimeScale(1);
    setPlayerControls(true);
}

void PauseOverlay::ShowSettings() {
    PauseGame();
    if (page_) page_->setEnabled(true);
}

void PauseOverlay::HideSettings() {
    if (page_) page_->setEnabled(false);
}

void PauseOverlay::RestartGame() {
    // Resuming first keeps the zero time scale and the static pause flag from carrying over into
    // the reloaded scene.
    ResumeGame();
    engine().loadScene(engine().activeSceneIndex());
}

void PauseOverlay::QuitGame() {
    ResumeGame();
    // A negative index means there is no scene of that name, and the game is then asked to quit
    // through the services, if they are present.
    if (engine().scenes().indexOf(menuScene) >= 0) {
        engine().loadScene(menuScene);
        return;
    }
    if (auto* services = engine().findSystem<Services>()) services->app().requestQuit();
}

// A range left while paused (a scene load) leaves no frozen time behind.
void PauseOverlay::onDisable() {
    // After a normal resume there is nothing left to undo. Otherwise the list is dropped without
    // enabling the controls in it.
    if (!paused_) return;
    paused_ = false;
    PauseStaticVar::isPaused = false;
    time().setTimeScale(1);
    stopped_.clear();
}

void PauseOverlay::setPlayerControls(bool on) {
    if (!on) {
        stopped_.clear();
        auto stop = [&](Component* c) {
            // Only controls that are on are stopped and remembered, so one that something else had
            // already switched off stays off after the resume.
            if (c && c->enabled()) {
                c->setEnabled(false);
                stopped_.emplace_back(c);
            }
        };
        for (auto* c : engine().findObjectsOfType<FirstPersonController>()) stop(c);
        for (auto* c : engine().findObjectsOfType<FPSInputControllerMobile>()) stop(c);
        for (auto* c : engine().findObjectsOfType<FirstPersonInput>()) stop(c);
        for (auto* c : engine().findObjectsOfType<BumbThrough>()) stop(c);
        return;
    }
    for (auto& c : stopped_)
        if (c) c->setEnabled(true);
    stopped_.clear();
}

void PauseOverlay::onGui() {
    if (!paused_) return;
    if (!white_) {
        white_ = Texture::solidWhite();
    }
    if (!settingsShown()) drawPanel();
}

namespace {
GUIStyle buttonStyle(const std::shared_ptr<Texture>& face, float height) {
    // A copy of the skin's style, so the changes below do not reach other buttons drawn with that
    // skin.
    GUIStyle button = GUI::skin().button;
    button.background = face;
    button.fontSize = static_cast<int>(height * 0.42f);
    button.bold = true;
    button.alignment = TextAnchor::MiddleCenter;
    button.textColor = {0.06f, 0.08f, 0.06f, 1};
    return button;
}
}  // namespace

void PauseOverlay::drawPanel() {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const PanelLayout l = layoutFor(w, h, kRows);
    drawBackdrop(l, white_, "PAUSED", 0.6f);

    const GUIStyle button = buttonStyle(white_, l.buttons[0].height);
    const char* labels[4] = {"Resume", "Restart", "Settings", "Quit"};
    // The press is noted and acted on after the loop, so all four buttons are drawn and the
    // background colour is reset before a handler changes the pause or loads a scene. The number
    // matches the label's place in the list.
    int pressed = -1;
    GUI::setBackgroundColor({0.82f, 0.86f, 0.78f, 1});
    for (int i = 0; i < 4; ++i)
        if (GUI::Button(l.buttons[i], labels[i], button)) pressed = i;
    GUI::setBackgroundColor({1, 1, 1, 1});
    if (pressed == 0) ResumeGame();
    if (pressed == 1) RestartGame();
    if (pressed == 2) ShowSettings();
    if (pressed == 3) QuitGame();
}

}  // namespace game
