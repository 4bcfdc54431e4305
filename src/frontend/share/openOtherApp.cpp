/*
 * Acts on an installed-app check made at start. A failed query counts as not installed, so it logs
 * "False" and opens no page.
 */
#include "frontend/share/openOtherApp.h"

#include "frontend/share/AppQuery.h"
#include "frontend/share/WebPages.h"
#include "platform/core/Log.h"

namespace game {

bool openOtherApp::IsAppInstalled(const std::string& bundleID) { return queryAppInstalled(bundleID); }

void openOtherApp::onStart() {
    const std::string shared = web::settings().apps.sharedApp;
    platform::Log::info(IsAppInstalled(shared) ? "True" : "False");
    if (IsAppInstalled(shared)) web::open(web::storePage(web::otherApp(1), false));
}

}  // namespace game
