// What the preference store holds per key, and the changes waiting for the
// next save.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace platform {

using PrefValue = std::variant<std::int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefChanges {
    bool clearAll = false;                    // wipe the file first (deleteAll)
    std::set<std::string, std::less<>> keys;  // set or deleted since the last good save

    bool empty() const { return !clearAll && keys.empty(); }
    void clear() {
        clearAll = false;
        keys.clear();
    }
};

}  // namespace platform
