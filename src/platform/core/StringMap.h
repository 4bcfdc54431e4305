// A map keyed by text that looks up by std::string_view without building a
// std::string: name and tag lookups run every frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

}  // namespace platform
