// build.json (the scene list and the build settings) and the content check
// behind `sniperpost --validate`.
#include <gtest/gtest.h>

#include <fstream>

#include "ContentTestSupport.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/Validate.h"

using namespace platform;

namespace {

// Pins down the scene order, settings and asset names that the project's own content must hold,
// and checks that broken content is reported with its place. The first three tests read the real
// content folder, so an edit there can fail them without any code change. The others work on
// fixtures, values set in code or files held in memory. Reading the manifest gives nothing back on
// failure and leaves the reasons in Problems, while validateContent returns one text line per
// problem and an empty list for sound content.
TEST(ProjectBuild, SceneListHoldsTheCatalogueWithTheIndexedTargetsFirst) {
    DirectoryFiles files(contenttest::projectContentDir());
    Problems problems;
    auto manifest = readBuildManifest(files, problems);
    ASSERT_TRUE(manifest) << problems.summary();
    std::vector<std::string> names;
    for (const auto& s : manifest->scenes) names.push_back(s.name);
    // 0 and 1 lead back to the menu (0 through the logo and loading screen),
    // 2 is where the forwarding scene goes, 3 the game-over Next, 4 to 7 the
    // levels after the four group-clear panels.
    ASSERT_GE(names.size(), 8u);
    // Relies on the size check above, because begin() + 8 on a shorter list would be undefined
    // behaviour.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
              (std::vector<std::string>{"Logo", "Menu", "SelectScene", "SelectGunNew", "Mission5Level2",
                                        "Mission5Level3", "Mission5Level4", "Mission5Level5"}));
    // Covers the 25 names from Mission1Level1 to Mission5Level5. The count must be exactly 1, so
    // the four levels already among the first eight may not appear again further down.
    for (int m = 1; m <= 5; ++m)
        for (int l = 1; l <= 5; ++l) {
            std::string level = "Mission" + std::to_string(m) + "Level" + std::to_string(l);
            EXPECT_EQ(std::count(names.begin(), names.end(), level), 1) << level;
        }
    EXPECT_EQ(std::count(names.begin(), names.end(), "Forward"), 1);
}

TEST(ProjectBuild, SettingsHoldWebAddressesIdentifiersAndAdverts) {
    DirectoryFiles files(contenttest::projectContentDir());
    Problems problems;
    auto manifest = readBuildManifest(files, problems);
    ASSERT_TRUE(manifest) << problems.summary();
    const BuildSettings& s = manifest->settings;
    EXPECT_TRUE(s.problems().empty());
    EXPECT_EQ(s.apps.otherApps.size(), BuildSettings::kOtherApps);
    // The expected address is put together from the settings themselves, so a new store address or
    // identifier in build.json does not fail the test, but a changed path or query does.
    EXPECT_EQ(s.gamePage(), s.web.storeBase + "/store/apps/details?id=" + s.apps.applicationId);
    // The second argument adds the "&hl=en" ending, which the game page above does not have.
    EXPECT_EQ(s.storePage("com.example.two", true), s.web.storeBase + "/store/apps/details?id=com.example.two&hl=en");
    EXPECT_EQ(s.publisherPage(), s.web.storeBase + "/store/apps/dev?id=" + s.apps.developerId);
    EXPECT_FALSE(s.ads.bannerUnit.empty());
}

TEST(ProjectBuild, EveryArtAndSoundDefinitionIsMade) {
    AssetLibrary assets(std::make_shared<DirectoryFiles>(contenttest::projectContentDir()), AssetKinds::standard());
    Problems problems;
    assets.checkAll(problems);
    EXPECT_TRUE(problems.empty()) << problems.summary();
    auto textures = assets.names("texture");
    // checkAll can only judge definitions that exist, so a deleted one would pass unnoticed; these
    // lists catch that.
    for (const char* needed : {"Crosshair", "ScopeOverlay", "ButtonUp", "ButtonDown", "PauseIcon", "CoinIcon",
                               "HealthBarFrame", "HealthBarFill", "MenuBackground", "PanelBackground"})
        EXPECT_TRUE(std::count(textures.begin(), textures.end(), needed)) << needed;
    auto sounds = assets.names("sound");
    for (const char* needed : {"RifleShot", "BoltAction", "Reload", "Explosion", "ButtonClick", "bg1", "bg2"})
        EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), needed)) << needed;
}

TEST(BuildSettingsCheck, RefusesAddressesAndIdentifiersTheGameCannotUse) {
    EXPECT_TRUE(isWebAddress("https://example.com/privacy"));
    EXPECT_TRUE(isWebAddress("http://example.com"));
    // The cases cover an empty text, other schemes, a missing host, a space and a double quote.
    for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.com", "https://",
                            "https:///path", "https://exa mple.com", "https://example.com/\"x"})
        EXPECT_FALSE(isWebAddress(bad)) << bad;
    EXPECT_TRUE(isApplicationId("com.example.game_2"));
    // An identifier needs at least two parts joined by dots, and no part may be empty, begin with
    // a digit or hold a space.
    for (const char* bad : {"", "game", "com..game", "com.2game", "com.example.", "com.ex ample"})
        EXPECT_FALSE(isApplicationId(bad)) << bad;

    BuildSettings s;
    // Filled by position: storeBase, privacyPolicy, sharePrefix here, and applicationId,
    // developerId, sharedApp, otherApps on the next line. Reordering the members would put the bad
    // values in other fields.
    s.web = {"https://store.example.com/", "mailto:someone", "https://share.example.com/?u="};
    s.apps = {"com.example.game", "dev id", "com.example.shared", {"com.example.one"}};
    s.ads.bannerPosition = "middle";
    // A single call must report all five faults, so checking may not stop at the first.
    auto problems = s.problems();
    auto has = [&](const std::string& piece) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(piece) != std::string::npos; });
    };
    EXPECT_TRUE(has("web.storeBase: leave out the final '/'"));
    EXPECT_TRUE(has("web.privacyPolicy: \"mailto:someone\" is not an http or https address"));
    EXPECT_TRUE(has("apps.developerId"));
    EXPECT_TRUE(has("apps.otherApps: the cross-promotion page has 6 buttons, found 1"));
    EXPECT_TRUE(has("ads.bannerPosition"));
}

TEST(BuildManifestCheck, BrokenListsAreReportedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"scenes": [], "settings": {}})", "the scene list is empty"},
        {R"({"scenes": [{"name": "A", "file": "scenes/A.json"}, {"name": "A", "file": "scenes/B.json"}], "settings": {}})",
         "$.scenes[1].name: scene \"A\" is listed twice"},
        {R"({"scenes": [{"name": "A", "file": "../A.json"}], "settings": {}})", "$.scenes[0].file: \"../A.json\""},
        {R"({"scenes": [{"name": "A", "file": "scenes/A.txt"}], "settings": {}})", "$.scenes[0].file"},
        {R"({"scenes": [{"name": "A", "file": "scenes/A.json", "level": 3}], "settings": {}})",
         "$.scenes: [0]: level: no such field"},
        {R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})", "missing \"settings\""},
        {R"({"scenes": [{"name": "A", "file": "scenes/A.json"}], "settings": {"web": {"storeBase": 5}}})",
         "$.settings: web: storeBase: expected text"},
    };
    for (const auto& c : cases) {
        MemoryFiles files;
        files.put("build.json", c.json);
        Problems problems;
        EXPECT_FALSE(readBuildManifest(files, problems)) << c.json;
        EXPECT_NE(problems.summary().find(c.expected), std::string::npos) << problems.summary();
        EXPECT_NE(problems.summary().find("build.json:1:"), std::string::npos) << problems.summary();
    }
}

TEST(Validate, SoundContentHasNoProblems) {
    // Done before validating, because scene and template files refer to component types by their
    // registered names.
    probes::registerProbes();
    EXPECT_EQ(validateContent(contenttest::fixtureDir()), std::vector<std::string>{});
}

TEST(Validate, ListsOneLinePerProblemAcrossScenesTemplatesAndAssets) {
    probes::registerProbes();
    // Holds five faults: the bad "hp" in Cracked, the unknown type "Gnu", the absent Gone.json,
    // the number used as a tag in Unlisted.json and the negative texture width. The settings are
    // complete, so they add no line of their own.
    auto files = contenttest::filesWith({
        {"build.json", R"({"scenes": [
            {"name": "A", "file": "scenes/A.json"}, {"name": "B", "file": "scenes/B.json"},
            {"name": "Gone", "file": "scenes/Gone.json"}, {"name": "Soon", "file": "scenes/Soon.json", "pending": true}],
          "settings": {"web": {"storeBase": "https://s.example.com", "privacyPolicy": "https://example.com/p",
                               "sharePrefix": "https://x.example.com/?u="},
                       "apps": {"applicationId": "com.example.a", "developerId": "Dev", "sharedApp": "com.example.b",
                                "otherApps": ["a.b", "a.c", "a.d", "a.e", "a.f", "a.g"]},
                       "ads": {"bannerUnit": "b", "panelUnit": "p"}}})"},
        {"scenes/A.json", R"([{"template": "Cracked"}])"},
        {"scenes/B.json", R"([{"template": "Cracked"}, {"name": "X", "components": [{"type": "Gnu"}]}])"},
        {"scenes/Unlisted.json", R"([{"name": "Y", "tag": 3}])"},
        {"templates/Cracked.json", R"({"components": [{"type": "Health", "fields": {"hp": "full"}}]})"},
        {"art/broken.json", R"({"Smudge": {"width": -4}})"},
    });
    std::vector<std::string> lines = validateContent(files, AssetKinds::standard());
    auto count = [&](const std::string& piece) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    };
    // Scenes A and B both use the cracked template, but its fault belongs to the template file and
    // is listed a single time.
    EXPECT_EQ(count("templates/Cracked.json:1:"), 1) << ::testing::PrintToString(lines);  // said once
    // This one line is for "Gnu"; the template's fault must not be repeated under the scene.
    EXPECT_EQ(count("scenes/B.json:1:"), 1);
    EXPECT_EQ(count("scenes/Gone.json: missing file"), 1);
    EXPECT_EQ(count("Soon"), 0);  // pending: allowed to be missing
    // The scene list does not name this file, yet it is checked as well.
    EXPECT_EQ(count("scenes/Unlisted.json:1:"), 1);
    EXPECT_EQ(count("art/broken.json:1:"), 1);
    // The total shows that nothing beyond the five lines counted above was reported.
    EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
}

TEST(Validate, AMissingFolderIsOneProblem) {
    auto lines = validateContent("/nonexistent/content");
    // Stops the test here if the list is empty, since lines[0] would then be out of range.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a content folder"), std::string::npos);
}

}  // namespace
