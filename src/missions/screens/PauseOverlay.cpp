#include "missions/screens/PauseOverlay.h"

#include <algorithm>
#include <cstdio>

#include "foundation/PauseStaticVar.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiFacade.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"
#include "platform/services/Services.h"
#include "weapons/BumbThrough.h"
#include "weapons/FPSInputControllerMobile.h"

namespace game {

using namespace platform;

namespace {
// Over the HUD and the touch pads.
constexpr int kPanelDepth = -10;

// The panel: a column in the middle of the screen, sized by its height.
constexpr int kRows = 5;
// Look sensitivity in degrees per unit of look input, as the level panel stores it.
constexpr float kSensitivityDefault = 15.f, kSensitivityStep = 2.5f, kSensitivityMin = 2.5f, kSensitivityMax = 40.f;

struct PanelLayout {
    Rect panel, title, buttons[kRows];
};

PanelLayout layoutFor(float width, float height, int rows) {
    const float buttonH = std::max(40.f, height * 0.085f);
    const float buttonW = std::max(200.f, height * (rows > 4 ? 0.62f : 0.42f));
    const float gap = buttonH * 0.35f;
    const float titleH = buttonH * 1.2f;
    const float panelW = buttonW + 2 * gap;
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
}

void PauseOverlay::PauseGame() {
    if (paused_) return;
    paused_ = true;
    PauseStaticVar::isPaused = true;
    time().setTimeScale(0);
    setPlayerControls(false);
    Log::info("PauseGame");
}

void PauseOverlay::ResumeGame() {
    if (!paused_) return;
    paused_ = false;
    settings_ = false;
    PauseStaticVar::isPaused = false;
    time().setTimeScale(1);
    setPlayerControls(true);
}

void PauseOverlay::ShowSettings() {
    PauseGame();
    settings_ = true;
}

void PauseOverlay::RestartGame() {
    ResumeGame();
    engine().loadScene(engine().activeSceneIndex());
}

void PauseOverlay::QuitGame() {
    ResumeGame();
    if (engine().scenes().indexOf(menuScene) >= 0) {
        engine().loadScene(menuScene);
        return;
    }
    if (auto* services = engine().findSystem<Services>()) services->app().requestQuit();
}

// A range left while paused (a scene load) leaves no frozen time behind.
void PauseOverlay::onDisable() {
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
    if (settings_) drawSettings();
    else drawPanel();
}

void PauseOverlay::toggle(const char* key, int whenUnset) {
    auto& prefs = engine().prefs();
    prefs.setInt(key, prefs.getInt(key, whenUnset) != 0 ? 0 : 1);
}

void PauseOverlay::stepSensitivity(float by) {
    auto& prefs = engine().prefs();
    float now = prefs.getFloat("XSens", kSensitivityDefault);
    if (now <= 0.f) now = kSensitivityDefault;
    const float next = std::clamp(now + by, kSensitivityMin, kSensitivityMax);
    prefs.setFloat("XSens", next);
    prefs.setFloat("YSens", next);
}

namespace {
GUIStyle buttonStyle(const std::shared_ptr<Texture>& face, float height) {
    GUIStyle button = GUI::skin().button;
    button.background = face;
    button.fontSize = static_cast<int>(height * 0.42f);
    button.bold = true;
    button.alignment = TextAnchor::MiddleCenter;
    button.textColor = {0.06f, 0.08f, 0.06f, 1};
    return button;
}
std::string onOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

// The choices a player makes mid-game; the store keeps them.
void PauseOverlay::drawSettings() {
    auto& prefs = engine().prefs();
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const PanelLayout l = layoutFor(w, h, kRows);
    const GUIStyle title = drawBackdrop(l, white_, "SETTINGS", 0.55f);

    const GUIStyle button = buttonStyle(white_, l.buttons[0].height);
    GUI::setBackgroundColor({0.82f, 0.86f, 0.78f, 1});
    char sensitivity[48];
    std::snprintf(sensitivity, sizeof sensitivity, "%.1f", static_cast<double>(prefs.getFloat("XSens", kSensitivityDefault)));
    const Rect row = l.buttons[0];
    const Rect minus{row.x, row.y, row.height * 1.4f, row.height};
    const Rect plus{row.x + row.width - row.height * 1.4f, row.y, row.height * 1.4f, row.height};
    GUIStyle value = title;
    value.fontSize = static_cast<int>(static_cast<float>(button.fontSize) * 0.85f);
    const Rect between{minus.x + minus.width, row.y, plus.x - minus.x - minus.width, row.height};
    GUI::Label(between, std::string("Look sensitivity ") + sensitivity, value);
    if (GUI::Button(minus, "-", button)) stepSensitivity(-kSensitivityStep);
    if (GUI::Button(plus, "+", button)) stepSensitivity(kSensitivityStep);
    if (GUI::Button(l.buttons[1], "Invert look: " + onOff(prefs.getInt("InvertLook") != 0), button))
        toggle("InvertLook", 0);
    if (GUI::Button(l.buttons[2], "Hit marker: " + onOff(prefs.getInt("HitMarker", 1) != 0), button))
        toggle("HitMarker", 1);
    if (GUI::Button(l.buttons[3], "Touch controls: " + onOff(prefs.getInt("TouchControls", 1) != 0), button))
        toggle("TouchControls", 1);
    if (GUI::Button(l.buttons[4], "Back", button)) settings_ = false;
    GUI::setBackgroundColor({1, 1, 1, 1});
}

void PauseOverlay::drawPanel() {
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const PanelLayout l = layoutFor(w, h, 4);
    drawBackdrop(l, white_, "PAUSED", 0.6f);

    const GUIStyle button = buttonStyle(white_, l.buttons[0].height);
    const char* labels[4] = {"Resume", "Restart", "Settings", "Quit"};
    int pressed = -1;
    GUI::setBackgroundColor({0.82f, 0.86f, 0.78f, 1});
    for (int i = 0; i < 4; ++i)
        if (GUI::Button(l.buttons[i], labels[i], button)) pressed = i;
    GUI::setBackgroundColor({1, 1, 1, 1});
    if (pressed == 0) ResumeGame();
    if (pressed == 1) RestartGame();
    if (pressed == 2) settings_ = true;
    if (pressed == 3) QuitGame();
}

}  // namespace game
