#include "missions/screens/PauseOverlay.h"

#include <algorithm>

#include "foundation/PauseStaticVar.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/gui/GUI.h"
#include "platform/kit/FirstPersonController.h"
#include "platform/kit/FirstPersonInput.h"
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
struct PanelLayout {
    Rect panel, title, buttons[3];
};

PanelLayout layoutFor(float width, float height) {
    const float buttonH = std::max(40.f, height * 0.085f);
    const float buttonW = std::max(200.f, height * 0.42f);
    const float gap = buttonH * 0.35f;
    const float titleH = buttonH * 1.2f;
    const float panelW = buttonW + 2 * gap;
    const float panelH = titleH + 3 * buttonH + 4 * gap;
    PanelLayout l;
    l.panel = {(width - panelW) / 2, (height - panelH) / 2, panelW, panelH};
    l.title = {l.panel.x, l.panel.y + gap * 0.5f, panelW, titleH};
    for (int i = 0; i < 3; ++i)
        l.buttons[i] = {l.panel.x + gap, l.title.y + titleH + gap * 0.5f + static_cast<float>(i) * (buttonH + gap),
                        buttonW, buttonH};
    return l;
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
    PauseStaticVar::isPaused = false;
    time().setTimeScale(1);
    setPlayerControls(true);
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
    if (paused_) drawPanel();
}

void PauseOverlay::drawPanel() {
    if (!white_) {
        white_ = std::make_shared<Texture>(2, 2);
        std::fill(white_->pixels().begin(), white_->pixels().end(), uint8_t{255});
    }
    const float w = GUI::screenWidth(), h = GUI::screenHeight();
    const PanelLayout l = layoutFor(w, h);
    GUI::setDepth(kPanelDepth);
    const Color before = GUI::color();
    GUI::setColor({0, 0, 0, 0.45f});
    GUI::DrawTexture({0, 0, w, h}, white_);
    GUI::setColor({0.08f, 0.1f, 0.09f, 0.92f});
    GUI::DrawTexture(l.panel, white_);
    GUI::setColor(before);

    GUIStyle title = GUI::skin().label;
    title.fontSize = static_cast<int>(l.title.height * 0.6f);
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    title.textColor = {1, 1, 1, 1};
    GUI::Label(l.title, "PAUSED", title);

    GUIStyle button = GUI::skin().button;
    button.background = white_;
    button.fontSize = static_cast<int>(l.buttons[0].height * 0.45f);
    button.bold = true;
    button.alignment = TextAnchor::MiddleCenter;
    button.textColor = {0.06f, 0.08f, 0.06f, 1};
    const char* labels[3] = {"Resume", "Restart", "Quit"};
    int pressed = -1;
    GUI::setBackgroundColor({0.82f, 0.86f, 0.78f, 1});
    for (int i = 0; i < 3; ++i)
        if (GUI::Button(l.buttons[i], labels[i], button)) pressed = i;
    GUI::setBackgroundColor({1, 1, 1, 1});
    if (pressed == 0) ResumeGame();
    if (pressed == 1) RestartGame();
    if (pressed == 2) QuitGame();
}

}  // namespace game
