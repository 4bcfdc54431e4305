// The key -> value store behind everything the game persists (settings,
// progress, unlocks). Each key holds one int, float or string. Values live in
// memory; save() writes the changes since the last save to disk in one go.
// Used from the game thread only; it does no locking of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefValue.h"

namespace platform {

class PrefDatabase;

class PrefStore {
public:
    // Opens the store file, creating it and its folder when absent. A file
    // that is not a readable store is moved aside to "<file>.corrupt-<time>"
    // (one log line) and the game starts with empty preferences. Never throws
    // for bad files.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    // A store that writes nowhere; save() always succeeds.
    static std::unique_ptr<PrefStore> inMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // An absent key, or one holding another kind of value, reads as the default.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    // A flag is set only when its string value is exactly "true".
    bool getFlag(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    // Every key with its value, in key order (tools, tests, state hashes).
    const PrefMap& values() const { return values_; }
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the keys changed or deleted since the last good save in one
    // transaction, at once: when it returns true the values are on disk and
    // survive a kill or a power cut. Game code calls it right after writing
    // something the player must never lose (a level's clear flag, an unlock,
    // a purchase); everything else reaches the disk through the autosave
    // within a second (PrefsAutosave). With nothing changed it touches no
    // file. On failure it logs the reason, returns false and keeps the
    // changes for the next try; the file keeps its last good state.
    bool save();
    // Whether something was changed since the last good save.
    bool hasUnsavedChanges() const { return !pending_.empty(); }
    // Why the last save failed; empty after a good one.
    const std::string& lastSaveError() const { return lastSaveError_; }

    // Empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }

    // Stops the file from growing, as a full disk would (tests only).
    void capFileGrowthForTesting(bool capped);

private:
    enum class Backing { File, Memory };
    PrefStore(std::filesystem::path file, Backing backing, std::unique_ptr<PrefDatabase> database, PrefMap values);
    // For a file the store cannot use: values live for this session only.
    static std::unique_ptr<PrefStore> sessionOnly(const std::filesystem::path& file, const std::string& why);
    static std::unique_ptr<PrefStore> replaceDamagedFile(const std::filesystem::path& file, const std::string& damage);

    template <typename T>
    const T* find(std::string_view key) const;
    void set(std::string_view key, PrefValue value);

    std::filesystem::path file_;
    Backing backing_;
    // Null for a file store whose file could not be opened: values then live
    // for this session only and save() reports the failure.
    std::unique_ptr<PrefDatabase> database_;
    PrefMap values_;
    PrefChanges pending_;
    std::string lastSaveError_;
    std::string openProblem_;  // why a file store has no database
};

}  // namespace platform
