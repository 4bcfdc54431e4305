#include "frontend/share/WebPages.h"

#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace game::web {

const platform::BuildSettings& settings() {
    static const platform::BuildSettings kNone;
    platform::Engine* engine = platform::Engine::currentOrNull();
    auto* content = engine ? engine->findSystem<platform::ContentSystem>() : nullptr;
    return content ? content->settings() : kNone;
}

std::string privacyPolicyPage() { return settings().web.privacyPolicy; }
std::string publisherPage() { return settings().publisherPage(); }
std::string gamePage() { return settings().gamePage(); }
std::string storePage(const std::string& appId, bool english) { return settings().storePage(appId, english); }

std::string otherApp(int number) {
    const auto& apps = settings().apps.otherApps;
    if (number < 1 || static_cast<size_t>(number) > apps.size()) return {};
    return apps[static_cast<size_t>(number) - 1];
}

// The store address is appended as it stands apart from characters no
// address may hold: its "hl" parameter becomes one of the share address.
std::string sharePage() {
    return settings().web.sharePrefix + platform::escapeUriString(storePage(settings().apps.sharedApp, true));
}

bool open(const std::string& url) { return platform::Services::current().browser().open(url); }

}  // namespace game::web
