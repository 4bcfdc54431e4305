// Whether another app is installed and can be launched, asked through the
// platform's package query (on the desktop: never installed). A failing
// query writes "exception" and its message and answers false.
#pragma once

#include <string>

namespace game {

bool queryAppInstalled(const std::string& bundleID);

}  // namespace game
