/*
 * Makes one installed-app check at start and opens a store page on a negative answer, which a
 * failed query also gives.
 */
#include "frontend/share/CoinsManager.h"

#include "frontend/share/AppQuery.h"
#include "frontend/share/WebPages.h"
#include "platform/core/Log.h"

namespace game {

bool CoinsManager::IsAppInstalled(const std::string& bundleID) {
    platform::Log::info("Bundle" + bundleID);
    return queryAppInstalled(bundleID);
}

void CoinsManager::onStart() {
    if (!IsAppInstalled(web::otherApp(2))) web::open(web::storePage(web::otherApp(1), false));
}

}  // namespace game
