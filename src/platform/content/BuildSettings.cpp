/*
 * Turns build.json into a BuildManifest or a list of problems, and builds store page addresses
 * from the loaded settings. readBuildManifest parses the text and loads the declared fields first,
 * then checks the values: scene entries in checkScenes, addresses, identifiers and the banner
 * position in BuildSettings::problems. The value checks run only after the earlier stages added no
 * problem, because they use the "scenes" and "settings" nodes without testing for null. Their
 * findings are gathered before giving up, so an author sees them together.
 */
#include "platform/content/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/content/JsonFields.h"

namespace platform {

bool isWebAddress(const std::string& address) {
    const bool scheme = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    const size_t hostStart = address.find("://") + 3;
    return scheme && address.size() > hostStart && address[hostStart] != '/' &&
           std::none_of(address.begin(), address.end(), [](char c) {
               // As a signed char, a byte above 0x7f would be negative and count as a control
               // character; unsigned, the bytes of UTF-8 text pass.
               auto u = static_cast<unsigned char>(c);
               return u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>';
           });
}

bool isApplicationId(const std::string& id) {
    // Dot-separated parts, at least two, each a letter followed by letters, digits or '_'.
    size_t parts = 0, start = 0;
    // The <= gives one more round for the empty part after a final dot: "com." reaches start 4
    // with size 4, so end equals start and it is refused, as is an empty id. "com.example" moves
    // start through 0, 4 and 12 and counts two parts.
    while (start <= id.size()) {
        size_t end = std::min(id.find('.', start), id.size());
        if (end == start || !std::isalpha(static_cast<unsigned char>(id[start]))) return false;
        for (size_t i = start; i < end; ++i)
            if (!std::isalnum(static_cast<unsigned char>(id[i])) && id[i] != '_') return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

std::string BuildSettings::storePage(const std::string& appId, bool english) const {
    return web.storeBase + "/store/apps/details?id=" + appId + (english ? "&hl=en" : "");
}

std::string BuildSettings::publisherPage() const { return web.storeBase + "/store/apps/dev?id=" + apps.developerId; }

std::vector<std::string> BuildSettings::problems() const {
    std::vector<std::string> out;
    auto needWeb = [&](const char* key, const std::string& v) {
        if (!isWebAddress(v)) out.push_back(std::string("web.") + key + ": \"" + v + "\" is not an http or https address");
    };
    needWeb("storeBase", web.storeBase);
    needWeb("privacyPolicy", web.privacyPolicy);
    needWeb("sharePrefix", web.sharePrefix);
    // The page builders append "/store/...", so a final slash here would give "//store" in the
    // address.
    if (!web.storeBase.empty() && web.storeBase.back() == '/') out.push_back("web.storeBase: leave out the final '/'");
    auto needAppId = [&](const std::string& key, const std::string& v) {
        if (!isApplicationId(v)) out.push_back("apps." + key + ": \"" + v + "\" is not an application identifier");
    };
    needAppId("applicationId", apps.applicationId);
    needAppId("sharedApp", apps.sharedApp);
    for (size_t i = 0; i < apps.otherApps.size(); ++i) needAppId("otherApps[" + std::to_string(i) + "]", apps.otherApps[i]);
    if (apps.otherApps.size() != kOtherApps)
        out.push_back("apps.otherApps: the cross-promotion page has " + std::to_string(kOtherApps) + " buttons, found " +
                      std::to_string(apps.otherApps.size()) + " identifiers");
    // publisherPage puts this value into the query unescaped, so a character such as '&' or a
    // space would change the address.
    const bool developerOk = !apps.developerId.empty() && std::all_of(apps.developerId.begin(), apps.developerId.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '+';
    });
    if (!developerOk) out.push_back("apps.developerId: \"" + apps.developerId + "\" is not a store developer identifier");
    if (ads.bannerPosition != "top" && ads.bannerPosition != "bottom")
        out.push_back("ads.bannerPosition: expected top or bottom, found \"" + ads.bannerPosition + "\"");
    return out;
}

namespace {

// Needs "scenes" to be present and already loaded into the manifest: index i must mean the same
// entry in the JSON list and in manifest.scenes, so that a problem points at the right place.
void checkScenes(const JsonFile& json, const BuildManifest& manifest, Problems& problems) {
    const JsonNode* list = json.root().find("scenes");
    auto at = [&](size_t i, const char* key) {
        const JsonNode& entry = list->items[i];
        const JsonNode* n = entry.find(key);
        // A key that was left out has no position of its own, so the problem points at the whole
        // entry.
        return Where::at(json, n ? *n : entry);
    };
    if (manifest.scenes.empty()) problems.add(Where::at(json, json.root()), "the scene list is empty");
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < manifest.scenes.size(); ++i) {
        const SceneListing& s = manifest.scenes[i];
        if (s.name.empty()) problems.add(at(i, "name"), "a scene needs a name");
        else if (!names.insert(s.name).second) problems.add(at(i, "name"), "scene \"" + s.name + "\" is listed twice");
        // Judges the path by its text alone. Whether the file exists is not tested, which lets a
        // pending scene be listed before it is written.
        if (!isSafeContentPath(s.file) || s.file.rfind("scenes/", 0) != 0 || !s.file.ends_with(".json"))
            problems.add(at(i, "file"), "\"" + s.file + "\": a scene file is \"scenes/<Name>.json\"");
    }
}

}  // namespace

std::optional<BuildManifest> readBuildManifest(const ContentFiles& files, Problems& problems) {
    const std::string path = "build.json";
    auto text = files.read(path);
    if (!text) {
        problems.add(files.display(path) + ": " + files.whyUnreadable(path));
        return std::nullopt;
    }
    std::string error;
    auto json = JsonFile::parse(files.display(path), std::move(*text), error);
    if (!json) {
        problems.add(error);
        return std::nullopt;
    }
    // The caller's list may already hold problems from elsewhere, so failure is measured as growth
    // from this count and not as a non-empty list.
    const size_t before = problems.count();
    BuildManifest manifest;
    Fields fields;
    manifest.describe(fields);
    AssetOnlyContext noAssets;
    if (!loadJsonFields(*json, json->root(), fields, noAssets, problems)) return std::nullopt;
    for (const char* key : {"scenes", "settings"})
        if (!json->root().find(key)) problems.add(Where::at(*json, json->root()), std::string("missing \"") + key + "\"");
    if (problems.count() != before) return std::nullopt;
    checkScenes(*json, manifest, problems);
    const JsonNode& settings = *json->root().find("settings");
    for (const auto& p : manifest.settings.problems()) problems.add(Where::at(*json, settings), p);
    if (problems.count() != before) return std::nullopt;
    return manifest;
}

}  // namespace platform
