// The web pages the front end opens, every address built from the build
// settings (content/build.json) and opened through the platform's browser
// service, which refuses anything but plain http and https addresses.
#pragma once

#include <string>

#include "platform/content/BuildSettings.h"

namespace game::web {

// The running build's settings; empty ones when the engine has no content.
const platform::BuildSettings& settings();

std::string privacyPolicyPage();
// The store's page of the publisher's apps ("/store/apps/dev?id=...").
std::string publisherPage();
// This game's own store page ("/store/apps/details?id=...").
std::string gamePage();
// The store page of another app; `english` adds "hl=en".
std::string storePage(const std::string& appId, bool english);
// The other apps of the cross-promotion page, 1 to 6 ("" when the
// settings list fewer).
std::string otherApp(int number);
// The share page of the shared app's store page.
std::string sharePage();

// Opens `url` in the browser; false (and one log line) when it is refused.
bool open(const std::string& url);

}  // namespace game::web
