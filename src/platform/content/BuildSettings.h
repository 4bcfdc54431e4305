// content/build.json: the scene list (index = position, with each scene's
// name and file) and the settings of the build — web addresses, application
// identifiers and advert settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/content/ContentFiles.h"
#include "platform/content/Problems.h"
#include "platform/core/Fields.h"

namespace platform {

struct WebSettings {
    std::string storeBase;      // store pages: storeBase + "/store/apps/details?id=..."
    std::string privacyPolicy;  // the privacy-policy page
    std::string sharePrefix;    // the share page; the shared address is appended to it
    void describe(Fields& f) {
        f.field("storeBase", storeBase).field("privacyPolicy", privacyPolicy).field("sharePrefix", sharePrefix);
    }
};

struct AppSettings {
    std::string applicationId;            // this game on the store
    std::string developerId;              // the publisher's store page
    std::string sharedApp;                // the app the share button shares
    std::vector<std::string> otherApps;   // the six apps of the cross-promotion page, in button order
    void describe(Fields& f) {
        f.field("applicationId", applicationId).field("developerId", developerId).field("sharedApp", sharedApp)
            .field("otherApps", otherApps);
    }
};

struct AdSettings {
    bool enabled = true;
    bool testMode = true;                  // test adverts only (no real unit is billed)
    std::string bannerUnit;                // advert unit of the banner
    std::string panelUnit;                 // advert unit of the panel (interstitial) advert
    std::string bannerPosition = "bottom"; // top or bottom
    void describe(Fields& f) {
        f.field("enabled", enabled).field("testMode", testMode).field("bannerUnit", bannerUnit)
            .field("panelUnit", panelUnit).field("bannerPosition", bannerPosition);
    }
};

struct BuildSettings {
    static constexpr size_t kOtherApps = 6;

    std::string productName;
    std::string version;
    WebSettings web;
    AppSettings apps;
    AdSettings ads;

    void describe(Fields& f) {
        f.field("productName", productName).field("version", version).field("web", web).field("apps", apps)
            .field("ads", ads);
    }

    // Store page of an app; `english` adds "&hl=en".
    std::string storePage(const std::string& appId, bool english) const;
    std::string gamePage() const { return storePage(apps.applicationId, false); }
    std::string publisherPage() const;
    // One line per unusable value (non-web addresses, malformed identifiers).
    std::vector<std::string> problems() const;
};

// One entry of the scene list.
struct SceneListing {
    std::string name;
    std::string file;     // below the content root: "scenes/Menu.json"
    std::string role;     // what the scene is for (authors' note)
    bool pending = false; // not authored yet: listed to keep the indices, it cannot start
    void describe(Fields& f) {
        f.field("name", name).field("file", file).field("role", role).field("pending", pending);
    }
};

struct BuildManifest {
    std::vector<SceneListing> scenes;
    BuildSettings settings;
    void describe(Fields& f) { f.field("scenes", scenes).field("settings", settings); }
};

// Reads and checks build.json; nullopt when it is missing or unusable.
std::optional<BuildManifest> readBuildManifest(const ContentFiles& files, Problems& problems);

// True for an absolute http or https address without spaces or controls.
bool isWebAddress(const std::string& address);
// True for an application identifier such as "com.example.game".
bool isApplicationId(const std::string& id);

}  // namespace platform
