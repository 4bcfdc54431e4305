// The problems found in content files, one line each:
//   "<file>:<line>:<column>: <JSON path>: <reason>".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Json.h"

namespace platform {

// A place in a content file: a value (its path is looked up on demand) or,
// for problems with a key itself, the key's offset.
struct Where {
    const JsonFile* file = nullptr;
    const JsonNode* node = nullptr;
    uint32_t offset = 0;

    static Where at(const JsonFile& f, const JsonNode& n) { return {&f, &n, n.offset}; }
    static Where key(const JsonFile& f, const JsonMember& m) { return {&f, &m.value, m.keyOffset}; }
};

class Problems {
public:
    // A broken file tends to repeat one mistake; past this many lines only
    // the count goes up.
    static constexpr size_t kMaxLines = 100;

    void add(const Where& where, std::string_view reason);
    // A problem without a place in a JSON value (a missing file, say).
    void add(std::string line);

    bool empty() const { return count_ == 0; }
    size_t count() const { return count_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The first `maxLines` lines joined, with a note of those left out.
    std::string summary(size_t maxLines = kMaxLines) const;

    // Something that works but likely not as the author meant (bodies that
    // start inside one another); it does not stop the content.
    void warn(std::string line) {
        if (warnings_.size() < kMaxLines) warnings_.push_back(std::move(line));
    }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    std::vector<std::string> warnings_;
    std::vector<std::string> lines_;
    size_t count_ = 0;
};

}  // namespace platform
