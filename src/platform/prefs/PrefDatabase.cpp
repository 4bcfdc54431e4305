#include "platform/prefs/PrefDatabase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

namespace platform {
namespace {

using sqlite::Connection;
using sqlite::SqliteError;
using sqlite::Statement;

// Which column of a row holds its value.
enum class StoredKind : std::int64_t { Int = 1, Float = 2, String = 3 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";

struct ColumnSpec {
    std::string_view name;
    std::string_view type;
    bool primaryKey;
};
constexpr std::array<ColumnSpec, 5> kColumns{{
    {"key", "TEXT", true},
    {"kind", "INTEGER", false},
    {"ival", "INTEGER", false},
    {"fval", "REAL", false},
    {"sval", "TEXT", false},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::vector<std::string> userTables(Connection& db) {
    Statement query = db.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    std::vector<std::string> names;
    while (query.step()) names.push_back(query.columnText(0));
    return names;
}

bool hasStoreColumns(Connection& db) {
    Statement info = db.prepare("PRAGMA table_info(prefs)");
    std::size_t count = 0;
    while (info.step()) {
        if (count == kColumns.size()) return false;
        const ColumnSpec& expected = kColumns[count++];
        if (!equalsIgnoringCase(info.columnText(1), expected.name)) return false;
        if (!equalsIgnoringCase(info.columnText(2), expected.type)) return false;
        if ((info.columnInt(5) != 0) != expected.primaryKey) return false;
    }
    return count == kColumns.size();
}

// The first problem quick_check finds; empty when it finds none. Reading the
// values never visits the key index, so damage there would only show up
// later, as saves that fail for good.
std::string firstIntegrityProblem(Connection& db) {
    std::string problem = db.queryText("PRAGMA quick_check(1)");
    if (problem == "ok") return {};
    // A report starts with a "*** in database main ***" line naming no problem.
    if (problem.starts_with("***")) problem.erase(0, problem.find('\n') + 1);
    return problem;
}

// Why an existing database is not a preference store, or nullopt when it is.
// Tables beside a sound prefs table are left alone: a later version of the
// game may add one, and going back to this version must not cost the
// player's progress.
std::optional<std::string> schemaProblem(Connection& db, const std::vector<std::string>& tables) {
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end())
        return "its tables are not those of a preference store";
    if (!hasStoreColumns(db)) return "its prefs table has unexpected columns";
    std::string damage = firstIntegrityProblem(db);
    if (!damage.empty()) return "it is damaged: " + damage;
    return std::nullopt;
}

// SQLite deletes a write-ahead log it finds beside a file it cannot read,
// which would destroy the newest saves of a damaged store before it can be
// moved aside. A file that does not even start like a database is therefore
// turned down before SQLite opens it.
std::optional<std::string> headerProblem(const std::filesystem::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // absent, or SQLite will say why it cannot read it
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return std::nullopt;  // an empty file is a store never written to
    if (in.gcount() != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return "it is not an SQLite database";
    return std::nullopt;
}

void configureJournal(Connection& db) {
    // Write-ahead log: a save appends to the log and never rewrites pages in
    // place, so a process killed mid-save leaves the last committed state.
    // Some file systems refuse WAL; SQLite then keeps its rollback journal,
    // which with the setting below is just as safe, only slower.
    db.exec("PRAGMA journal_mode = WAL");
    // NORMAL would already survive a killed process (a commit has been handed
    // to the OS when it returns), but not a power cut or OS crash right after
    // a save. FULL syncs the log on every commit; saves happen at checkpoints
    // and in menus, so the extra fsync costs nothing the player notices.
    db.exec("PRAGMA synchronous = FULL");
}

// Only this game writes the file, but a value edited by hand may not fit.
std::optional<PrefValue> narrowToFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return PrefValue(static_cast<float>(value));
}

std::optional<PrefValue> decodeValue(const Statement& row) {
    switch (static_cast<StoredKind>(row.columnInt(1))) {
        case StoredKind::Int: {
            if (!row.columnIsInteger(2)) return std::nullopt;
            std::int64_t value = row.columnInt(2);
            if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return PrefValue(static_cast<std::int32_t>(value));
        }
        case StoredKind::Float:
            // SQLite stores NaN as NULL; nothing else writes NULL here.
            if (row.columnIsNull(3)) return PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (!row.columnIsNumber(3)) return std::nullopt;
            return narrowToFloat(row.columnDouble(3));
        case StoredKind::String:
            if (!row.columnIsText(4)) return std::nullopt;
            return PrefValue(row.columnText(4));
    }
    return std::nullopt;
}

void loadValues(Connection& db, PrefDatabase::Opened& into) {
    Statement query = db.prepare("SELECT key, kind, ival, fval, sval FROM prefs");
    while (query.step()) {
        std::string key = query.columnText(0);
        if (auto value = decodeValue(query))
            into.values.emplace(std::move(key), std::move(*value));
        else
            into.unreadableKeys.push_back(std::move(key));
    }
}

}  // namespace

PrefDatabase::PrefDatabase(Connection connection)
    : connection_(std::move(connection)),
      upsert_(connection_.prepare("INSERT INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
                                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                                  "fval = excluded.fval, sval = excluded.sval")),
      erase_(connection_.prepare("DELETE FROM prefs WHERE key = ?1")),
      eraseAll_(connection_.prepare("DELETE FROM prefs")) {}

PrefDatabase::Opened PrefDatabase::open(const std::filesystem::path& file) {
    Opened opened;
    if (auto problem = headerProblem(file)) {
        opened.problem = Problem::NotAStore;
        opened.reason = *problem;
        return opened;
    }
    try {
        Connection db = Connection::open(file);
        db.setBusyTimeout(2000);  // another instance saving at the same moment
        // Nothing is written before the file has been recognised as ours.
        std::vector<std::string> tables = userTables(db);
        if (!tables.empty()) {
            if (auto problem = schemaProblem(db, tables)) {
                opened.problem = Problem::NotAStore;
                opened.reason = *problem;
                return opened;
            }
        }
        configureJournal(db);
        if (tables.empty()) db.exec(kCreateTable);
        loadValues(db, opened);
        opened.database.reset(new PrefDatabase(std::move(db)));
    } catch (const SqliteError& e) {
        opened.problem = e.meansDamagedFile() ? Problem::NotAStore : Problem::CannotOpen;
        opened.reason = e.what();
        opened.values.clear();
        opened.unreadableKeys.clear();
    }
    return opened;
}

void PrefDatabase::writeValue(const std::string& key, const PrefValue& value) {
    upsert_.bind(1, key);
    upsert_.bindNull(3);
    upsert_.bindNull(4);
    upsert_.bindNull(5);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        upsert_.bind(2, static_cast<std::int64_t>(StoredKind::Int));
        upsert_.bind(3, static_cast<std::int64_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
        upsert_.bind(2, static_cast<std::int64_t>(StoredKind::Float));
        upsert_.bind(4, static_cast<double>(*f));
    } else {
        upsert_.bind(2, static_cast<std::int64_t>(StoredKind::String));
        upsert_.bind(5, std::get<std::string>(value));
    }
    upsert_.run();
}

bool PrefDatabase::write(const PrefChanges& changes, const PrefMap& values, std::string& error) {
    try {
        // IMMEDIATE takes the write lock up front, so a second instance of the
        // game waits here (busy timeout) instead of failing half way.
        connection_.exec("BEGIN IMMEDIATE");
        if (changes.clearAll) eraseAll_.run();
        for (const std::string& key : changes.keys) {
            auto it = values.find(key);
            if (it != values.end()) {
                writeValue(key, it->second);
            } else {
                erase_.bind(1, key);
                erase_.run();
            }
        }
        connection_.exec("COMMIT");
        return true;
    } catch (const SqliteError& e) {
        connection_.rollbackQuietly();
        error = e.what();
        return false;
    }
}

void PrefDatabase::capGrowthForTesting(bool capped) {
    // SQLite never lowers the limit below the current size, so 1 means
    // "exactly as big as now".
    connection_.exec(capped ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 4294967294");
}

}  // namespace platform
