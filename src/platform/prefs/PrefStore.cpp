/*
 * Keeps preferences in an in-memory map and writes the changed ones to an SQLite file on request.
 * Opening checks the path, loads the values through PrefDatabase, moves an unrecognised file
 * aside, and falls back to a store without a database when no file can be used. Setters and
 * deletes touch only the map and record the key in pending_; reads never reach the file. save()
 * hands both to PrefDatabase::write, which looks up each pending key in the map, so the two must
 * be updated together.
 */
#include "platform/prefs/PrefStore.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PrefDatabase.h"
#include "platform/prefs/StoreFileAside.h"

namespace platform {
namespace {

// Reasons from SQLite and keys from the file may hold line breaks; each
// report must stay one line of the log.
std::string oneLine(std::string text) {
    // Each break becomes one space, so "a\r\nb" turns into "a", two spaces and "b".
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    return text;
}

void reportProblem(const std::string& line) { Log::error(oneLine(line)); }
void reportNotice(const std::string& line) { Log::warning(oneLine(line)); }

std::string quoted(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

constexpr std::string_view kSessionOnly = "; preferences will not be saved this session";

// These rows were not loaded, so their keys read as absent. They stay in the file until a later
// save writes the same key or clears the whole store.
void reportUnreadableKeys(const std::filesystem::path& file, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string line = "Preference store " + quoted(file) + ": ignored " + std::to_string(keys.size()) +
                       " unreadable value(s), keys:";
    for (const std::string& key : keys) line += " \"" + key + "\"";
    reportNotice(line);
}

// Why the store cannot live at this path at all, or nullopt.
std::optional<std::string> pathProblem(const std::filesystem::path& file) {
    // The error_code overloads report failures here instead of throwing. A bare file name skips
    // folder creation and leaves ec clear. If exists() itself fails it returns false, and the
    // database open that follows gets to report the cause.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "could not create its folder (" + ec.message() + ")";
    // Never move a folder (or a device) aside as if it were a damaged store.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec))
        return "the path exists but is not a file";
    return std::nullopt;
}

}  // namespace

// Backing and database together give three states: Memory with null, File with a database, and
// File with null, where save() fails.
PrefStore::PrefStore(std::filesystem::path file, Backing backing, std::unique_ptr<PrefDatabase> database,
                     PrefMap values)
    : file_(std::move(file)), backing_(backing), database_(std::move(database)), values_(std::move(values)) {}

// Defined here because the header only forward-declares PrefDatabase, and unique_ptr needs the
// complete type to delete it. Nothing is saved on destruction, so pending changes are lost.
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::inMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, Backing::Memory, nullptr, {}));
}

std::unique_ptr<PrefStore> PrefStore::sessionOnly(const std::filesystem::path& file, const std::string& why) {
    auto store = std::unique_ptr<PrefStore>(new PrefStore(file, Backing::File, nullptr, {}));
    store->openProblem_ = oneLine(why);
    return store;
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& file) {
    if (auto problem = pathProblem(file)) {
        reportProblem("Preference store " + quoted(file) + ": " + *problem + std::string(kSessionOnly));
        return sessionOnly(file, *problem);
    }
    PrefDatabase::Opened opened = PrefDatabase::open(file);
    switch (opened.problem) {
        case PrefDatabase::Problem::None:
            break;
        // The file may be intact, merely locked for instance, so it stays where it is.
        case PrefDatabase::Problem::CannotOpen:
            reportProblem("Could not open preference store " + quoted(file) + ": " + opened.reason +
                          std::string(kSessionOnly));
            return sessionOnly(file, opened.reason);
        case PrefDatabase::Problem::NotAStore:
            return replaceDamagedFile(file, opened.reason);
    }
    reportUnreadableKeys(file, opened.unreadableKeys);
    return std::unique_ptr<PrefStore>(
        new PrefStore(file, Backing::File, std::move(opened.database), std::move(opened.values)));
}

std::unique_ptr<PrefStore> PrefStore::replaceDamagedFile(const std::filesystem::path& file,
                                                         const std::string& damage) {
    const std::string what = "Preference store " + quoted(file) + " was not readable (" + damage + ")";
    std::optional<std::filesystem::path> aside = moveStoreFileAside(file);
    if (!aside) {
        reportProblem(what + " and could not be moved aside" + std::string(kSessionOnly));
        return sessionOnly(file, "it was not readable and could not be moved aside");
    }
    // With the old file out of the way, this open creates an empty store. It is tried once; a
    // second failure ends in a session-only store rather than another move.
    PrefDatabase::Opened fresh = PrefDatabase::open(file);
    if (fresh.problem != PrefDatabase::Problem::None) {
        reportProblem(what + ", moved it to " + quoted(*aside) + ", but could not start a new one: " + fresh.reason +
                      std::string(kSessionOnly));
        return sessionOnly(file, fresh.reason);
    }
    reportNotice(what + "; moved it to " + quoted(*aside) + " and started with empty preferences");
    return std::unique_ptr<PrefStore>(new PrefStore(file, Backing::File, std::move(fresh.database), {}));
}

// Gives null both for an absent key and for a value of another kind. The pointer refers into
// values_, so it must not be kept across a set or delete.
template <typename T>
const T* PrefStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefStore::getInt(std::string_view key, int defaultValue) const {
    const auto* value = find<std::int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}

float PrefStore::getFloat(std::string_view key, float defaultValue) const {
    const auto* value = find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PrefStore::getFlag(std::string_view key) const {
    // An int 1 under this key also reads as false, because only strings are looked up.
    const auto* value = find<std::string>(key);
    return value != nullptr && *value == "true";
}

// The new value may be of another kind than the old one. The key is marked pending even when the
// value is unchanged.
void PrefStore::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    pending_.keys.insert(it->first);
}

void PrefStore::setInt(std::string_view key, int value) { set(key, PrefValue(std::int32_t{value})); }

void PrefStore::setFloat(std::string_view key, float value) { set(key, PrefValue(value)); }

void PrefStore::setString(std::string_view key, std::string_view value) { set(key, PrefValue(std::string(value))); }

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must come before the erase, which invalidates the iterator. Being pending yet missing from
    // values_ is what makes the next save delete the row.
    pending_.keys.insert(it->first);
    values_.erase(it);
}

void PrefStore::deleteAll() {
    values_.clear();
    // The table-wide delete covers keys recorded earlier. Keys set afterwards are recorded anew:
    // deleteAll() then setting "b" saves as a clear followed by writing "b".
    pending_.keys.clear();
    pending_.clearAll = true;
}

bool PrefStore::save() {
    if (pending_.empty()) return true;
    if (backing_ == Backing::Memory) {
        pending_.clear();
        return true;
    }
    // Nothing reopens the database later, so every save with changes fails this way for the rest
    // of the session.
    if (database_ == nullptr) {
        lastSaveError_ = "the store file could not be opened (" + openProblem_ + ")";
        reportProblem("Could not save preferences to " + quoted(file_) + ": " + lastSaveError_ +
                      "; changes are kept in memory only");
        return false;
    }
    std::string error;
    // A failed write is rolled back whole, so pending_ must stay intact for the retry. The retry
    // writes current values: if saving 5 fails and the key is then set to 7, only 7 is written.
    if (!database_->write(pending_, values_, error)) {
        lastSaveError_ = oneLine(error);
        reportProblem("Could not save preferences to " + quoted(file_) + ": " + error +
                      "; the file keeps its last saved state and the changes are kept for the next save");
        return false;
    }
    pending_.clear();
    lastSaveError_.clear();
    return true;
}

// Has no effect on in-memory and session-only stores, which have no database.
void PrefStore::capFileGrowthForTesting(bool capped) {
    if (database_ != nullptr) database_->capGrowthForTesting(capped);
}

}  // namespace platform
