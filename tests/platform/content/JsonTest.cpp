// The content JSON reader: positions, paths, comments and its limits.
#include <gtest/gtest.h>

#include "platform/content/Json.h"

using namespace platform;

namespace {

// Parses short texts under the made-up name t.json and checks what the reader keeps and what it
// refuses. A good text yields a JsonFile that holds the node tree and can turn an offset into a
// line and column, or a node into its path. A bad one yields null and fills the error text. The
// tests walk the tree from root() and compare against positions counted by hand.
std::shared_ptr<const JsonFile> parse(const std::string& text, std::string& error) {
    return JsonFile::parse("t.json", text, error);
}

TEST(Json, KeepsTheWrittenOrderKindsAndPositionsOfValues) {
    std::string error;
    auto file = parse("// a note\n{\"b\": [1, true, null],\n \"a\": {\"x\": \"text\"} /* more */}", error);
    ASSERT_TRUE(file) << error;
    const JsonNode& root = file->root();
    ASSERT_EQ(root.members.size(), 2u);
    EXPECT_EQ(root.members[0].key, "b");
    EXPECT_EQ(root.members[1].key, "a");
    const JsonNode* list = root.find("b");
    ASSERT_TRUE(list && list->isList());
    EXPECT_EQ(list->items[0].number, 1);
    EXPECT_TRUE(list->items[1].boolean);
    EXPECT_TRUE(list->items[2].isNull());
    const JsonNode& x = *root.find("a")->find("x");
    EXPECT_EQ(x.text, "text");
    int line = 0, column = 0;
    file->lineColumn(x.offset, line, column);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 18);  // the closing quote of "text"
    file->lineColumn(root.members[1].keyOffset, line, column);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(file->pathOf(&x), "$.a.x");
    EXPECT_EQ(file->pathOf(&list->items[2]), "$.b[2]");
}

TEST(Json, PathsQuoteKeysThatAreNotPlainNames) {
    std::string error;
    auto file = parse(R"({"": {"Gun/Barrel": 1}})", error);
    ASSERT_TRUE(file) << error;
    const JsonNode* v = file->root().find("")->find("Gun/Barrel");
    EXPECT_EQ(file->pathOf(v), "$[\"\"][\"Gun/Barrel\"]");
}

TEST(Json, ReportsSyntaxErrorsWithLineAndColumn) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "t.json:3:7: "},
        {"[1, 2", "t.json:1:"},
        {"", "t.json:1:1: "},
        {"[1] [2]", "t.json:1:5: "},
        {"{\"a\": 1, \"a\": 2}", "the key \"a\" appears twice"},
        {"[1e999]", "t.json:1:"},
        {std::string("[\"\xff\"]"), "t.json:1:"},
        {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    // 64 levels is the deepest nesting accepted; the 65 in the table is the first refused.
    EXPECT_TRUE(parse(std::string(64, '[') + std::string(64, ']'), error)) << error;
}

}  // namespace
