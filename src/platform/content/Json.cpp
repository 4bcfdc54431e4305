/*
 * Turns JSON text into a tree whose nodes carry byte offsets, and turns those offsets back into
 * line, column and path for error messages. JsonFile::parse stores the text, then runs nlohmann's
 * event parser over it with an iterator that publishes its position through a shared pointer.
 * TreeBuilder reads that position as it handles each event and fills the file's root node; a
 * handler that returns false stops the parse. Later, lineColumn rescans the stored text and pathOf
 * searches the tree, so positions and paths are worked out only when a message needs them.
 */
#include "platform/content/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace platform {

// Scans in written order and returns a pointer into this node, valid only while the node and its
// members stay in place. A key whose value is JSON null still gives a pointer; an absent key, or a
// node without members, gives null.
const JsonNode* JsonNode::find(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

// The wording completes a sentence, as in "expected a map of fields, found a list".
const char* JsonNode::kindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "true/false";
        case Kind::Number: return "a number";
        case Kind::Text: return "text";
        case Kind::List: return "a list";
        case Kind::Map: return "a map";
    }
    // Reached only if kind holds a value outside the enum.
    return "?";
}

namespace {

// A character iterator that publishes how far the parser has read, so each
// parse event can be given the offset it happened at.
struct TrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Points at a variable of the caller instead of holding a count, so copies of the iterator all
    // report to the same place.
    const char** readUpTo = nullptr;

    reference operator*() const { return *at; }
    TrackingIterator& operator++() {
        ++at;
        *readUpTo = at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        // Goes through the prefix form so that the new position is published here too.
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& o) const { return at == o.at; }
    bool operator!=(const TrackingIterator& o) const { return at != o.at; }
};

// Builds the JsonNode tree from parse events. Containers under construction
// sit on a stack; a child is appended to its parent before it is filled, and
// the parent's vectors only grow again once the child is closed.
class TreeBuilder {
public:
    using json = nlohmann::json;

    TreeBuilder(JsonNode& root, const char* begin, const char** readUpTo)
        : root_(root), begin_(begin), readUpTo_(readUpTo) {}

    std::string error;      // set on a syntax error or when a limit was hit
    uint32_t errorOffset = 0;

    // The result of each handler tells the parser whether to go on. False ends the parse, so no
    // event follows a value that could not be placed.
    bool null() { return leaf(JsonNode::Kind::Null); }
    bool boolean(bool b) {
        JsonNode* n = place(JsonNode::Kind::Bool);
        if (n) n->boolean = b;
        return n != nullptr;
    }
    // Whole numbers are kept as doubles, so magnitudes above 2^53 may be rounded.
    bool number_integer(json::number_integer_t i) { return number(static_cast<double>(i)); }
    bool number_unsigned(json::number_unsigned_t u) { return number(static_cast<double>(u)); }
    bool number_float(json::number_float_t f, const std::string&) { return number(f); }
    bool string(std::string& s) {
        JsonNode* n = place(JsonNode::Kind::Text);
        if (n) n->text = std::move(s);
        return n != nullptr;
    }
    bool binary(json::binary_t&) { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return open(JsonNode::Kind::Map); }
    bool start_array(std::size_t) { return open(JsonNode::Kind::List); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // Adds the member with an empty value; the value event that follows finds it as members.back()
    // in place(). Comparing with every earlier key makes a duplicate an error, which is why find()
    // can stop at its first match. The cost grows with the square of the map's size.
    bool key(std::string& k) {
        JsonNode* map = stack_.back();
        for (const auto& m : map->members) {
            if (m.key == k) return fail("the key \"" + k + "\" appears twice in one map");
        }
        map->members.push_back({std::move(k), here(), {}});
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        if (error.empty()) {
            error = plainReason(ex.what());
            // The parser counts characters read, so position is one past the zero-based offset of
            // the last one; 0 stays 0.
            errorOffset = static_cast<uint32_t>(position > 0 ? position - 1 : 0);
        }
        return false;
    }

private:
    // The published pointer is one past the last character consumed, so one is taken off: after
    // "{" at offset 5 has been read the pointer stands at 6 and this gives 5. Before anything is
    // read it gives 0. The result is the position reached when the event fires.
    uint32_t here() const { return static_cast<uint32_t>(*readUpTo_ - begin_ > 0 ? *readUpTo_ - begin_ - 1 : 0); }

    // Keeps only the first reason, and returns false so that a handler can pass the result
    // straight on to the parser.
    bool fail(std::string reason) {
        if (error.empty()) {
            error = std::move(reason);
            errorOffset = here();
        }
        return false;
    }

    // The node the next value goes into: the root, the next list item or the
    // value of the key just read.
    JsonNode* place(JsonNode::Kind kind) {
        JsonNode* n = nullptr;
        if (stack_.empty()) {
            // The stack is empty both before the root is placed and after it is complete.
            // rootPlaced_ tells the two apart, so a second value cannot overwrite the root.
            if (rootPlaced_) { fail("more than one value at the top of the file"); return nullptr; }
            rootPlaced_ = true;
            n = &root_;
        } else if (stack_.back()->kind == JsonNode::Kind::List) {
            n = &stack_.back()->items.emplace_back();
        } else {
            n = &stack_.back()->members.back().value;
        }
        n->kind = kind;
        n->offset = here();
        return n;
    }
    bool leaf(JsonNode::Kind kind) { return place(kind) != nullptr; }
    bool number(double d) {
        // Checked before place(), so a refused number leaves no node in the tree.
        if (!std::isfinite(d)) return fail("number out of range");
        JsonNode* n = place(JsonNode::Kind::Number);
        if (n) n->number = d;
        return n != nullptr;
    }
    bool open(JsonNode::Kind kind) {
        // With 64 containers open a 65th is refused, before a node is made for it. The bound also
        // limits the recursion of later walks over the tree, such as findPath().
        if (static_cast<int>(stack_.size()) >= JsonFile::kMaxDepth)
            return fail("nested deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
        JsonNode* n = place(kind);
        if (!n) return false;
        stack_.push_back(n);
        return true;
    }
    bool close() {
        // The parent becomes the top again, so the next item or key goes to it.
        stack_.pop_back();
        return true;
    }

    // nlohmann's messages start with "[json.exception.parse_error.101] parse
    // error at line 1, column 2: "; we print our own position.
    static std::string plainReason(const std::string& what) {
        // Cuts after the first ": ", so a message ending in "column 2: syntax error" becomes
        // "syntax error". A message without that mark is kept whole.
        auto colon = what.find(": ");
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        return reason;
    }

    JsonNode& root_;
    const char* begin_;
    const char** readUpTo_;
    // Open containers, outermost first. The pointers lead into the vectors of the tree itself, and
    // back() is the parent of the next value.
    std::vector<JsonNode*> stack_;
    bool rootPlaced_ = false;
};

// The key damage is added as .damage, but "max speed" as ["max speed"]. An empty key takes the
// bracket form too, since a lone dot would name nothing. The cast to unsigned char is needed
// because isalnum is undefined for negative char values, which bytes of UTF-8 text can be.
void appendPathStep(std::string& path, const JsonMember& m) {
    bool plain = !m.key.empty() && std::all_of(m.key.begin(), m.key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (plain) {
        path += '.';
        path += m.key;
    } else {
        path += "[\"" + m.key + "\"]";
    }
}

// Depth-first search by address, so a copy of a node is not found. Each step is appended before
// descending and cut back to mark when it leads nowhere: from "$", item 0 gives "$[0]", the cut
// restores "$", and item 1 gives "$[1]". On success path is left complete; on failure it is as it
// came in.
bool findPath(const JsonNode& at, const JsonNode* target, std::string& path) {
    if (&at == target) return true;
    const size_t mark = path.size();
    for (size_t i = 0; i < at.items.size(); ++i) {
        path += "[" + std::to_string(i) + "]";
        if (findPath(at.items[i], target, path)) return true;
        path.resize(mark);
    }
    for (const auto& m : at.members) {
        appendPathStep(path, m);
        if (findPath(m.value, target, path)) return true;
        path.resize(mark);
    }
    return false;
}

}  // namespace

std::shared_ptr<const JsonFile> JsonFile::parse(std::string name, std::string text, std::string& error) {
    auto file = std::make_shared<JsonFile>();
    file->name_ = std::move(name);
    file->text_ = std::move(text);
    // Taken only after the text has reached its final place. Moving a string can change where its
    // characters live, and all offsets are measured from this pointer.
    const char* begin = file->text_.data();
    const char* readUpTo = begin;
    TreeBuilder builder(file->root_, begin, &readUpTo);
    TrackingIterator first{begin, &readUpTo};
    TrackingIterator last{begin + file->text_.size(), &readUpTo};
    bool ok = false;
    try {
        // The last two flags ask for the whole input to be consumed, so trailing text is an error,
        // and for comments to be skipped.
        ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // Replaces a reason already recorded, while errorOffset keeps its value, 0 if no handler
        // set it.
        builder.error = e.what();
    }
    if (!ok || !builder.error.empty()) {
        // Gives the caller a reason even when the parse failed without recording one.
        if (builder.error.empty()) builder.error = "not valid JSON";
        int line = 0, column = 0;
        file->lineColumn(builder.errorOffset, line, column);
        error = file->name_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + builder.error;
        return nullptr;
    }
    return file;
}

void JsonFile::lineColumn(uint32_t offset, int& line, int& column) const {
    const size_t end = std::min<size_t>(offset, text_.size());
    line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(end - lineStart) + 1;
}

// A null node, or one outside this file's tree, gives "$", the same as the root.
std::string JsonFile::pathOf(const JsonNode* node) const {
    std::string path = "$";
    if (node && findPath(root_, node, path)) return path;
    return "$";
}

std::string JsonFile::describe(uint32_t offset, const std::string& path, std::string_view reason) const {
    int line = 0, column = 0;
    lineColumn(offset, line, column);
    return name_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + path + ": " + std::string(reason);
}

}  // namespace platform
