// The preference store's SQLite file: checks at open that the file really is
// a store, loads it whole, and writes a batch of changes as one transaction.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefValue.h"
#include "platform/prefs/Sqlite.h"

namespace platform {

class PrefDatabase {
public:
    enum class Problem {
        None,
        NotAStore,   // garbage, damaged or someone else's database: safe to move aside
        CannotOpen,  // locked, no permission, no space...: the file may be fine, leave it alone
    };

    struct Opened {
        std::unique_ptr<PrefDatabase> database;  // null unless problem == None
        Problem problem = Problem::None;
        std::string reason;  // for the log when there is a problem
        PrefMap values;
        std::vector<std::string> unreadableKeys;  // rows kept on disk but not loaded
    };

    // On any problem the file is closed again before returning, so the
    // caller may rename it.
    static Opened open(const std::filesystem::path& file);

    // Applies the changes in a single transaction: all of them or, on failure,
    // none (the file keeps its previous state). On failure `error` says why.
    bool write(const PrefChanges& changes, const PrefMap& values, std::string& error);

    // Makes the file unable to grow, as if the disk were full (tests only).
    void capGrowthForTesting(bool capped);

private:
    explicit PrefDatabase(sqlite::Connection connection);
    void writeValue(const std::string& key, const PrefValue& value);

    // Declared first so the statements are finalized before the connection closes.
    sqlite::Connection connection_;
    sqlite::Statement upsert_;
    sqlite::Statement erase_;
    sqlite::Statement eraseAll_;
};

}  // namespace platform
