#include "frontend/share/WebPages.h"

#include "platform/content/ContentSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Browser.h"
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

// The store page travels whole as the share address's parameter,
// percent-encoded, and only when it is one of the game's own store pages;
// anything else gives no address (the browser refuses an empty one).
std::string sharePage() {
    std::string error;
    auto address = platform::sharePageAddress(settings().web.sharePrefix, settings().web.storeBase,
                                              storePage(settings().apps.sharedApp, true), error);
    if (!address) {
        platform::Log::warning("share: " + error);
        return {};
    }
    return *address;
}

bool open(const std::string& url) { return platform::Services::current().browser().open(url); }

}  // namespace game::web
