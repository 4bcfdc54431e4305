// Content that passes every field check can still cost the game too much to
// load or run: a heap of rigid bodies, a texture or sound recipe with a
// fortune of work. The budget refuses such content with one plain message,
// in --validate and when a scene loads; bodies that start inside one
// another are only a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ContentTestSupport.h"
#include "platform/content/Validate.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"

namespace {

using namespace platform;

const std::string kBuild = R"({"scenes": [{"name": "Test", "file": "scenes/Test.json"}],
  "settings": {"web": {"storeBase": "https://s.example.com", "privacyPolicy": "https://example.com/p",
                       "sharePrefix": "https://x.example.com/?u="},
               "apps": {"applicationId": "com.example.a", "developerId": "Dev", "sharedApp": "com.example.b",
                        "otherApps": ["a.b", "a.c", "a.d", "a.e", "a.f", "a.g"]},
               "ads": {"bannerUnit": "b", "panelUnit": "p"}}})";

std::string crate(const std::string& name, float x, float y) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0]}, "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
}

std::string sceneOf(const std::vector<std::string>& objects) {
    std::string out = "[";
    for (size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n" : "") + objects[i];
    return out + "]";
}

struct Checked {
    std::vector<std::string> problems, warnings;
    contenttest::Prepared loaded;
};

Checked check(const std::map<std::string, std::string>& extra) {
    probes::registerProbes();
    registerPhysics(ComponentRegistry::instance());
    std::map<std::string, std::string> files = extra;
    files["build.json"] = kBuild;
    if (!files.count("scenes/Test.json")) files["scenes/Test.json"] = "[]";
    Checked out;
    out.problems = validateContent(contenttest::filesWith(files), AssetKinds::standard(), &out.warnings);
    out.loaded = contenttest::prepare(files);
    return out;
}

int linesWith(const std::vector<std::string>& lines, const std::string& piece) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

TEST(ContentBudget, AThousandBodiesHeapedAtOneSpotAreRefused) {
    std::vector<std::string> heap;
    for (int i = 0; i < 1000; ++i) heap.push_back(crate("Crate" + std::to_string(i), 0, 0));
    Checked c = check({{"scenes/Test.json", sceneOf(heap)}});
    ASSERT_EQ(c.problems.size(), 1u) << ::testing::PrintToString(c.problems);
    EXPECT_NE(c.problems[0].find("1000 rigid bodies, more than physics carries in one scene (300)"), std::string::npos)
        << c.problems[0];
    EXPECT_FALSE(c.loaded.ok);
    EXPECT_NE(c.loaded.error.find("1000 rigid bodies"), std::string::npos) << c.loaded.error;
}

TEST(ContentBudget, BodiesThatStartInsideOneAnotherAreAWarning) {
    // Two crates in one place, one stacked on top (touching, not inside)
    // and one well apart.
    Checked c = check({{"scenes/Test.json", sceneOf({crate("Left", 0, 0), crate("Twin", 0.2f, 0), crate("Top", 0, 1),
                                                     crate("Far", 10, 0)})}});
    EXPECT_TRUE(c.problems.empty()) << ::testing::PrintToString(c.problems);
    EXPECT_TRUE(c.loaded.ok) << c.loaded.error;
    ASSERT_EQ(c.warnings.size(), 1u) << ::testing::PrintToString(c.warnings);
    EXPECT_NE(c.warnings[0].find("1 pair(s) of rigid bodies start overlapping, first \"Left\" and \"Twin\""),
              std::string::npos)
        << c.warnings[0];

    Checked apart = check({{"scenes/Test.json", sceneOf({crate("Left", 0, 0), crate("Top", 0, 1)})}});
    EXPECT_TRUE(apart.warnings.empty()) << ::testing::PrintToString(apart.warnings);
}

TEST(ContentBudget, ATextureOrSoundRecipeWithTooMuchWorkIsRefusedBeforeAnyPainting) {
    // Within every single limit (size, layer count, octaves): 2048 x 2048
    // with 64 noise layers of 8 octaves.
    std::string layers;
    for (int i = 0; i < 64; ++i) layers += std::string(i ? "," : "") + R"({"shape": "noise", "octaves": 8})";
    // 30 seconds of 32 voices.
    std::string voices;
    for (int i = 0; i < 32; ++i) voices += std::string(i ? "," : "") + R"({"wave": "sine", "frequency": 440})";
    Checked c = check({{"art/heavy.json", R"({"Marble": {"width": 2048, "height": 2048, "layers": [)" + layers + "]}}"},
                       {"sound/heavy.json", R"({"Choir": {"length": 30, "voices": [)" + voices + "]}}"}});
    ASSERT_EQ(c.problems.size(), 2u) << ::testing::PrintToString(c.problems);
    EXPECT_EQ(linesWith(c.problems, "art/heavy.json:1:"), 1);
    EXPECT_EQ(linesWith(c.problems, "million pixel steps, over the budget of 25 million per texture"), 1);
    EXPECT_EQ(linesWith(c.problems, "sound/heavy.json:1:"), 1);
    EXPECT_EQ(linesWith(c.problems, "voice-seconds, over the budget of 120 per sound"), 1);
}

TEST(ContentBudget, AllTexturesTogetherHaveABudgetToo) {
    // Ten textures, each within its own budget, are more than all of the
    // content may paint: the first ones are made, the rest refused.
    std::string art = "{";
    for (int i = 0; i < 10; ++i)
        art += std::string(i ? "," : "") + "\"Wall" + std::to_string(i) +
               R"(": {"width": 2048, "height": 2048, "layers": [{"shape": "noise", "octaves": 1}]})";
    art += "}";
    Checked c = check({{"art/walls.json", art}});
    const int refused =
        linesWith(c.problems, "the content's textures would take more than the budget of 125 million pixel steps");
    EXPECT_GE(refused, 4) << ::testing::PrintToString(c.problems);
    EXPECT_LE(refused, 6);
    EXPECT_EQ(static_cast<int>(c.problems.size()), refused);
    EXPECT_EQ(linesWith(c.problems, "$.Wall0"), 0) << "the first ones fit";
    EXPECT_EQ(linesWith(c.problems, "$.Wall9"), 1);
}

}  // namespace
