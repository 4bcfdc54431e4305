// Broken scene and template files: each kind of mistake is reported with the
// file, the line and column, the JSON path and a plain reason, and the scene
// does not start.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Feeds broken scene and template texts to the content system from memory and checks the message
// that comes back. Most mistakes are rows of one table: a row gives the files and the pieces of
// text the error must contain, and a single parameterized test runs them all through
// contenttest::prepare. The separate tests after it cover what a row does not show: a file that is
// absent, several problems in one file, the limit on nested templates, and a running engine that
// has to keep its current scene when the next one fails.
struct BrokenCase {
    const char* what;
    std::map<std::string, std::string> files;  // scenes/Test.json and any templates it needs
    std::vector<std::string> expected;         // every one must appear in the message
};

// Wraps the given fields in one Weapon on one object, so a mistake in them is found below
// $[0].components[0].fields. The object has the id "a" and the name "A", which lets a row refer to
// it as "/A".
std::string sceneWith(const std::string& componentFields) {
    return R"([{"id": "a", "name": "A", "components": [{"type": "Weapon", "fields": )" + componentFields + "}]}]";
}

// Columns are counted from 1 in the scene text. In the first row the second comma is character 15,
// hence 1:15. For a repeated key the position is the closing quote of its second use, character
// 21. With 100 open brackets the 65th is the first one too many, hence 1:65. Problems inside a
// template are expected under the template's own file, and a cycle under the file whose use closes
// the loop: Ping uses Pong, and Pong.json names Ping again. The Soldier rows rely on the fixture's
// template, which prepare adds to the row's files.
const BrokenCase kCases[] = {
    {"bad JSON", {{"scenes/Test.json", "[{\"name\": \"A\",, }]"}}, {"scenes/Test.json:1:15: ", "syntax error"}},
    {"truncated JSON", {{"scenes/Test.json", "[{\"name\": \"A\""}}, {"scenes/Test.json:1:", "unexpected end of input"}},
    {"duplicate JSON key", {{"scenes/Test.json", R"([{"name": "A", "name": "B"}])"}},
     {"scenes/Test.json:1:21: ", "\"name\" appears twice"}},
    {"not a list", {{"scenes/Test.json", R"({"name": "A"})"}}, {"scenes/Test.json:1:1: $: ", "a list of objects"}},
    {"unknown object key", {{"scenes/Test.json", R"([{"name": "A", "positon": [1, 2, 3]}])"}},
     {"scenes/Test.json:1:", "$[0].positon", "unknown key \"positon\""}},
    {"object without a name", {{"scenes/Test.json", R"([{"tag": "Enemy"}])"}}, {"$[0]: ", "no \"name\""}},
    {"name with a slash", {{"scenes/Test.json", R"([{"name": "A/B"}])"}}, {"$[0].name", "cannot contain '/'"}},
    {"unknown component", {{"scenes/Test.json", R"([{"name": "A", "components": [{"type": "Gnu"}]}])"}},
     {"scenes/Test.json:1:", "$[0].components[0].type", "unknown component type \"Gnu\""}},
    {"unknown field", {{"scenes/Test.json", sceneWith(R"({"dammage": 3})")}},
     {"scenes/Test.json:1:", "$[0].components[0].fields.dammage", "no field \"dammage\""}},
    {"wrong type", {{"scenes/Test.json", sceneWith(R"({"damage": "lots"})")}},
     {"$[0].components[0].fields.damage", "expected a number, found text"}},
    {"wrong type in a list", {{"scenes/Test.json", sceneWith(R"({"zoomSteps": [60, "x"]})")}},
     {"fields.zoomSteps", "[1]: expected a number"}},
    {"wrong type in a record", {{"scenes/Test.json", sceneWith(R"({"packs": [{"clips": true}]})")}},
     {"fields.packs", "[0]: clips: expected a number"}},
    {"fraction for a whole number", {{"scenes/Test.json", sceneWith(R"({"damage": 2.5})")}},
     {"fields.damage", "whole number"}},
    {"number out of range", {{"scenes/Test.json", sceneWith(R"({"damage": 1e300})")}},
     {"fields.damage", "out of range"}},
    {"dangling id", {{"scenes/Test.json", sceneWith(R"({"owner": "#nobody"})")}},
     {"fields.owner", "dangling reference \"#nobody\"", "no id \"nobody\""}},
    {"dangling path", {{"scenes/Test.json", sceneWith(R"({"muzzle": "/A/Nope"})")}},
     {"fields.muzzle", "dangling reference \"/A/Nope\"", "\"A\" has no child \"Nope\""}},
    {"dangling root", {{"scenes/Test.json", sceneWith(R"({"targets": ["/Ghost"]})")}},
     {"fields.targets", "[0]: dangling reference \"/Ghost\"", "no root object \"Ghost\""}},
    {"reference of the wrong kind", {{"scenes/Test.json", sceneWith(R"({"owner": "/A"})")}},
     {"fields.owner", "no component of the required type"}},
    {"reference that is not text", {{"scenes/Test.json", sceneWith(R"({"bullet": 3})")}},
     {"fields.bullet", "expected a reference"}},
    {"missing asset", {{"scenes/Test.json", sceneWith(R"({"crosshair": "Nope"})")}},
     {"fields.crosshair", "no texture \"Nope\""}},
    {"missing template", {{"scenes/Test.json", R"([{"template": "Ghost"}])"}},
     {"scenes/Test.json:1:", "$[0].template", "no template \"Ghost\""}},
    {"missing template in a field", {{"scenes/Test.json", sceneWith(R"({"bullet": "template:Ghost"})")}},
     {"fields.bullet", "no template \"Ghost\""}},
    {"duplicate id", {{"scenes/Test.json", R"([{"id": "a", "name": "A"},
  {"id": "a", "name": "B"}])"}},
     {"scenes/Test.json:2:", "$[1].id", "duplicate id \"a\" (first used at line 1)"}},
    {"duplicate component id", {{"scenes/Test.json", R"([{"id": "a", "name": "A", "components": [{"type": "Marker", "id": "a"}]}])"}},
     {"$[0].components[0].id", "duplicate id \"a\""}},
    {"template cycle",
     {{"scenes/Test.json", R"([{"template": "Ping"}])"},
      {"templates/Ping.json", R"({"children": [{"template": "Pong"}]})"},
      {"templates/Pong.json", R"({"children": [{"template": "Ping"}]})"}},
     {"templates/Pong.json:1:", "$.children[0].template", "template cycle: Ping -> Pong -> Ping"}},
    {"template that contains itself",
     {{"scenes/Test.json", R"([{"name": "A", "components": [{"type": "Launcher", "fields": {"prefab": "template:Loop"}}]}])"},
      {"templates/Loop.json", R"({"children": [{"template": "Loop"}]})"}},
     {"templates/Loop.json:1:", "template cycle: Loop -> Loop"}},
    {"broken template",
     {{"scenes/Test.json", R"([{"template": "Broken"}])"},
      {"templates/Broken.json", R"({"components": [{"type": "Health", "fields": {"hpp": 3}}]})"}},
     {"templates/Broken.json:1:", "$.components[0].fields.hpp", "no field \"hpp\""}},
    {"override of a missing object",
     {{"scenes/Test.json", R"([{"template": "Soldier", "overrides": {"Hat": {"Marker": {"note": "x"}}}}])"}},
     {"scenes/Test.json:1:", "$[0].overrides.Hat.Marker", "template \"Soldier\" has no object \"Hat\""}},
    {"override of a missing component",
     {{"scenes/Test.json", R"([{"template": "Soldier", "overrides": {"Head": {"Weapon": {"damage": 1}}}}])"}},
     {"$[0].overrides.Head.Weapon", "object \"Head\" of template \"Soldier\" has no component Weapon"}},
    {"override with an unknown field",
     {{"scenes/Test.json", R"([{"template": "Soldier", "overrides": {"": {"Health": {"hpp": 1}}}}])"}},
     {"scenes/Test.json:1:", "$[0].overrides[\"\"].Health.hpp", "no field \"hpp\""}},
    {"overrides without a template", {{"scenes/Test.json", R"([{"name": "A", "overrides": {}}])"}},
     {"$[0].overrides", "only belong to a use of a template"}},
    {"path leaving a template",
     {{"scenes/Test.json", R"([{"template": "Climber"}])"},
      {"templates/Climber.json", R"({"components": [{"type": "Health", "fields": {"attacker": ".."}}]})"}},
     {"templates/Climber.json:1:", "fields.attacker", "leaves the template \"Climber\""}},
    {"nesting too deep", {{"scenes/Test.json", std::string(100, '[') + std::string(100, ']')}},
     {"scenes/Test.json:1:65: ", "nested deeper than 64 levels"}},
};

// Has no state of its own; it exists so that each row of kCases runs, passes and fails as a test
// by itself.
class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, IsReportedWithFilePositionPathAndReason) {
    const BrokenCase& c = GetParam();
    // prepare registers the probe component types first, so an "unknown component type" error
    // comes from the row and not from an empty registry.
    contenttest::Prepared result = contenttest::prepare(c.files);
    EXPECT_FALSE(result.ok);
    // The pieces may stand anywhere in the message and in any order, so a row pins the facts that
    // matter without fixing the full wording.
    for (const auto& piece : c.expected) EXPECT_NE(result.error.find(piece), std::string::npos)
        << "missing \"" << piece << "\" in:\n" << result.error;
}

INSTANTIATE_TEST_SUITE_P(Content, BrokenScene, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // requires names to be unique, so "bad JSON" becomes bad_JSON. Two
                             // rows whose descriptions differ only in punctuation or spaces would
                             // end up with the same name and stop the test program. The cast
                             // matters because isalnum is undefined for negative char values.
                             std::string name = param.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(BrokenSceneFile, MissingFileIsNamed) {
    // The path given here is not among the files in memory, so the failure comes from looking up
    // the scene itself, before there is any JSON to judge.
    contenttest::Prepared result = contenttest::prepare({}, "scenes/Nope.json");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("scenes/Nope.json: missing file"), std::string::npos) << result.error;
}

TEST(BrokenSceneFile, EveryProblemOfAFileIsListed) {
    contenttest::Prepared result = contenttest::prepare({{"scenes/Test.json", R"([
  {"name": "A", "components": [{"type": "Weapon", "fields": {"damage": "x", "speed": "y"}}]},
  {"name": "B", "components": [{"type": "Gnu"}]}
])"}});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("scenes/Test.json:2:"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("fields.damage"), std::string::npos);
    EXPECT_NE(result.error.find("fields.speed"), std::string::npos);
    EXPECT_NE(result.error.find("scenes/Test.json:3:"), std::string::npos);
}

TEST(BrokenSceneFile, TemplateUsesNestAtMostSixteenDeep) {
    std::map<std::string, std::string> files{{"scenes/Test.json", R"([{"template": "Level0"}])"}};
    // Builds a chain in which Level0 uses Level1 and so on up to Level20. Counting Level0 as the
    // first level, Level15 is the sixteenth, so the use of Level16 written in Level15.json is the
    // one refused, and that is the file the error names.
    for (int i = 0; i < 20; ++i)
        files["templates/Level" + std::to_string(i) + ".json"] =
            R"({"children": [{"template": "Level)" + std::to_string(i + 1) + R"("}]})";
    // Ends the chain with a real, empty template, so that a missing file cannot be the reason for
    // the failure.
    files["templates/Level20.json"] = "{}";
    contenttest::Prepared result = contenttest::prepare(files);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("templates/Level15.json:1:"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("templates nested deeper than 16"), std::string::npos) << result.error;
}

TEST(BrokenSceneFile, TheGameStaysInTheSceneItWasIn) {
    // This test does not go through prepare, so it has to register the probe types itself before
    // the system reads a scene.
    probes::registerProbes();
    testsupport::TestEngine engine;
    auto files = contenttest::filesWith({{"scenes/Good.json", R"([{"name": "Keeper"}])"},
                                         {"scenes/Bad.json", R"([{"name": "A", "components": [{"type": "Gnu"}]}])"}});
    auto& content = engine.addSystem<ContentSystem>(files);
    engine.scenes().add("Good", content.sceneEntry("scenes/Good.json"));
    engine.scenes().add("Bad", content.sceneEntry("scenes/Bad.json"));
    ASSERT_TRUE(engine.startScene("Good"));
    // Capturing starts after Good is running, so the lines checked below belong to the failed
    // change of scene.
    LogCapture log;
    engine.loadScene("Bad");
    // loadScene is only a request here; the frames give the engine the chance to act on it, and to
    // fail.
    engine.runFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "Good");
    // The name alone would not show that the old scene survived. Finding its object proves that
    // Good was not torn down before Bad was known to be broken.
    EXPECT_NE(engine.find("Keeper"), nullptr);
    EXPECT_TRUE(log.contains("scene \"Bad\" was not started: scenes/Bad.json:1:"));
    EXPECT_TRUE(log.contains("unknown component type \"Gnu\""));
}

}  // namespace
