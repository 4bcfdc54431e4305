/*
 * Draws the overlay and handles its input in one immediate-mode pass: a button call both draws the
 * button and reports its press. isTopGames carries the state from pass to pass; the main controls
 * set it, and the page drawn after them clears it through Back or the choice of an app.
 */
#include "frontend/share/ShareFB.h"

#include "frontend/share/WebPages.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiFacade.h"
#include "platform/services/Services.h"

namespace game {

namespace GUI = platform::GUI;

namespace {

// Position and size are fractions of the screen, as FractionRect takes them.
struct AppButton {
    float x, y, width, height;
    int app;  // other app 1..6
};

// Two columns, three rows: other apps 1 to 6.
constexpr AppButton kAppButtons[] = {
    {0.01f, 0.15f, 0.5f, 0.25f, 1},  {0.53f, 0.15f, 0.47f, 0.25f, 2}, {0.01f, 0.47f, 0.5f, 0.25f, 3},
    {0.53f, 0.47f, 0.47f, 0.25f, 4}, {0.01f, 0.75f, 0.5f, 0.25f, 5},  {0.53f, 0.75f, 0.47f, 0.25f, 6},
};

// Other app 1's page carries no language; the others are in English.
std::string otherAppPage(int app) { return web::storePage(web::otherApp(app), app != 1); }

}  // namespace

void ShareFB::onGui() {
    // Set first, because the buttons below take their styles by index from the current skin.
    GUI::setSkin(mySkin);
    mainControls();
    // Tested after the main controls, so a press that sets the flag shows the page in the same
    // pass, painted over them.
    if (isTopGames) otherAppsPage();
}

void ShareFB::mainControls() {
    auto& services = platform::Services::current();
    GUI::DrawTexture(GUI::FractionRect(0.01f, 0.01f, 0.2f, 0.1f), fb);
    if (GUI::Button(GUI::FractionRect(0.02f, 0.14f, 0.1f, 0.07f), "", GUI::skin().customStyle(9)))
        web::open(web::sharePage());
    if (GUI::Button(GUI::FractionRect(0.8f, 0.01f, 0.15f, 0.1f), "", GUI::skin().customStyle(8))) isTopGames = true;
    if (GUI::Button(GUI::FractionRect(0.39f, 0.01f, 0.12f, 0.2f), "", GUI::skin().customStyle(11)))
        services.social().showLeaderboard();
    if (GUI::Button(GUI::FractionRect(0.5f, 0.01f, 0.12f, 0.17f), "", GUI::skin().customStyle(12)))
        services.social().showAchievements();
}

void ShareFB::otherAppsPage() {
    GUI::DrawTexture(GUI::FractionRect(0, 0, 1, 1), topGamesBG);
    if (GUI::Button(GUI::FractionRect(0.15f, 0.01f, 0.1f, 0.1f), "Back")) {
        isTopGames = false;
        platform::Log::info("Back");
    }
    for (const AppButton& b : kAppButtons) {
        // A press does not end the loop, so the remaining buttons are still drawn in this pass.
        if (!GUI::Button(GUI::FractionRect(b.x, b.y, b.width, b.height), "", GUI::skin().customStyle(7))) continue;
        isTopGames = false;
        web::open(otherAppPage(b.app));
    }
}

}  // namespace game
