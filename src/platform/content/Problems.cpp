#include "platform/content/Problems.h"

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

std::string Problems::summary() const {
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    if (count_ > lines_.size()) out += "\n(" + std::to_string(count_ - lines_.size()) + " more problems)";
    return out;
}

}  // namespace platform
