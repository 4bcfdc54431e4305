/*
 * Answers queries from a set of package names filled from the settings, which setInstalled() can
 * change later.
 */
#include "platform/services/PackageQuery.h"

namespace platform {

PackageQuery::PackageQuery(const PackageSettings& settings)
    : installed_(settings.installed.begin(), settings.installed.end()) {}

bool PackageQuery::isPackageInstalled(std::string_view packageId) {
    // Recorded before the failure test, so a query that throws is listed as well.
    queries_.emplace_back(packageId);
    if (!failure_.empty()) throw PackageQueryError(failure_);
    return installed_.find(packageId) != installed_.end();
}

void PackageQuery::setInstalled(std::string_view packageId, bool installed) {
    if (installed)
        installed_.emplace(packageId);
    else if (auto it = installed_.find(packageId); it != installed_.end())
        installed_.erase(it);
}

}  // namespace platform
