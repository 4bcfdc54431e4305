/*
 * Turns the platform's package query into a plain yes or no, so callers handle no std::exception
 * from it.
 */
#include "frontend/share/AppQuery.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace game {

bool queryAppInstalled(const std::string& bundleID) {
    try {
        // Inside the try, so a failure to reach the services also ends as false.
        auto& packages = platform::Services::current().packages();
        platform::Log::info(" ********LaunchOtherApp ");
        return packages.isPackageInstalled(bundleID);
    } catch (const std::exception& e) {
        platform::Log::info(std::string("exception") + e.what());
        return false;
    }
}

}  // namespace game
