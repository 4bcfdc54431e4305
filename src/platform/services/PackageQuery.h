// PackageQuery: asks the device whether another app is installed and can be
// launched (Android's launch intent for a package). The desktop has no such
// apps: every query answers "not installed" unless the settings list the
// package as installed (to try the game's other branch). A query can also be
// set to fail, as the Android bridge may; it then throws PackageQueryError.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PackageQueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackageSettings {
    std::vector<std::string> installed;  // package identifiers that answer "installed"
};

class PackageQuery {
public:
    explicit PackageQuery(const PackageSettings& settings = {});

    // Whether the app `packageId` is installed and launchable.
    bool isPackageInstalled(std::string_view packageId);

    void setInstalled(std::string_view packageId, bool installed);
    // From now on every query fails with `message` ("" to stop failing).
    void failQueriesWith(std::string message) { failure_ = std::move(message); }

    const std::vector<std::string>& queries() const { return queries_; }

private:
    std::set<std::string, std::less<>> installed_;
    std::string failure_;
    std::vector<std::string> queries_;
};

}  // namespace platform
