/*
 * Both add() overloads count every problem but keep its text only while there is room, so
 * summary() can still tell how many were left out.
 */
#include "platform/content/Problems.h"

#include <algorithm>

namespace platform {

void Problems::add(const Where& where, std::string_view reason) {
    if (!where.file) {
        add(std::string(reason));
        return;
    }
    ++count_;
    if (lines_.size() < kMaxLines) lines_.push_back(where.file->describe(where.offset, where.file->pathOf(where.node), reason));
}

void Problems::add(std::string line) {
    ++count_;
    if (lines_.size() < kMaxLines) lines_.push_back(std::move(line));
}

std::string Problems::summary(size_t maxLines) const {
    std::string out;
    const size_t shown = std::min(maxLines, lines_.size());
    for (size_t i = 0; i < shown; ++i) {
        if (!out.empty()) out += '\n';
        out += lines_[i];
    }
    // With 130 problems, 100 of them kept, summary(100) ends in "(30 more problems)".
    if (count_ > shown) out += "\n(" + std::to_string(count_ - shown) + " more problems)";
    return out;
}

}  // namespace platform
