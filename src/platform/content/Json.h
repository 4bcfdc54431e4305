// A JSON document that remembers where each value was written, so content
// errors can name the line, the column and the JSON path of what is wrong.
// Parsing is done by nlohmann-json's event parser (comments allowed); the
// tree is ours, with byte offsets on every value and key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct JsonMember;

struct JsonNode {
    enum class Kind : uint8_t { Null, Bool, Number, Text, List, Map };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonNode> items;       // List
    std::vector<JsonMember> members;   // Map, in written order
    uint32_t offset = 0;               // byte offset of the value in its file

    bool isNull() const { return kind == Kind::Null; }
    bool isText() const { return kind == Kind::Text; }
    bool isMap() const { return kind == Kind::Map; }
    bool isList() const { return kind == Kind::List; }
    const JsonNode* find(std::string_view key) const;
    static const char* kindName(Kind kind);
};

struct JsonMember {
    std::string key;
    uint32_t keyOffset = 0;
    JsonNode value;
};

// One content file: its name as reported in errors, its text and its tree.
class JsonFile {
public:
    // Deeper nesting than this is refused (scenes and templates are shallow;
    // the cap keeps hostile files from exhausting the stack or memory).
    static constexpr int kMaxDepth = 64;

    // Parses `text`. On a syntax error returns null and sets `error` to
    // "<file>:<line>:<column>: <reason>".
    static std::shared_ptr<const JsonFile> parse(std::string name, std::string text, std::string& error);

    const std::string& name() const { return name_; }
    const JsonNode& root() const { return root_; }

    // "<file>:<line>:<column>: <path>: <reason>" for a value or key of this file.
    std::string describe(uint32_t offset, const std::string& path, std::string_view reason) const;
    // The JSON path of a node of this file, "$[0].components[1].fields.damage".
    std::string pathOf(const JsonNode* node) const;
    void lineColumn(uint32_t offset, int& line, int& column) const;

private:
    std::string name_;
    std::string text_;
    JsonNode root_;
};

}  // namespace platform
