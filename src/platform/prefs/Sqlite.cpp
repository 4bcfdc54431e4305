/*
 * Turns SQLite result codes into exceptions and ties statement and connection handles to the
 * lifetime of C++ objects. A Connection prepares Statements; a Statement is bound, stepped, read
 * by column and reset before it is used again. Failures meet in throwFor(), which reads the error
 * from the connection, so it has to run before another call on that connection replaces it.
 */
#include "platform/prefs/Sqlite.h"

#include <sqlite3.h>

namespace platform::sqlite {
namespace {

[[noreturn]] void throwFor(sqlite3* db, int code) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
    throw SqliteError(extended, message);
}

void check(sqlite3* db, int code) {
    if (code != SQLITE_OK) throwFor(db, code);
}

}  // namespace

bool SqliteError::meansDamagedFile() const {
    // The low byte of an extended code is its primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed because a string_view need not end in NUL. The persistent flag tells
    // SQLite that the statement will be kept and reused.
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &raw, nullptr);
    stmt_.reset(raw);
    check(db, rc);
}

void Statement::fail(int code) const { throwFor(db_, code); }

void Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite keeps its own copy, the view may not outlive the call.
    int rc = sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(stmt_.get(), index, value);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bind(int index, double value) {
    int rc = sqlite3_bind_double(stmt_.get(), index, value);
    if (rc != SQLITE_OK) fail(rc);
}

void Statement::bindNull(int index) {
    int rc = sqlite3_bind_null(stmt_.get(), index);
    if (rc != SQLITE_OK) fail(rc);
}

bool Statement::step() {
    // Anything but a row or the end throws, including SQLITE_BUSY when a lock outlasts the busy
    // timeout.
    int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc);
}

void Statement::run() {
    // Reset even when the step throws, so the statement never holds the
    // transaction open or keeps stale parameters.
    struct ResetOnExit {
        Statement& s;
        ~ResetOnExit() { s.reset(); }
    } guard{*this};
    // Rows are discarded; stepping goes on to SQLITE_DONE because the statement has not finished
    // before that.
    while (step()) {
    }
}

void Statement::reset() {
    // The result is ignored: sqlite3_reset repeats the error of the last step, which step() has
    // already thrown. Resetting keeps the bound values, so they are cleared separately and read as
    // NULL until bound again.
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
}

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(stmt_.get(), index) == SQLITE_NULL; }

bool Statement::columnIsInteger(int index) const {
    return sqlite3_column_type(stmt_.get(), index) == SQLITE_INTEGER;
}

bool Statement::columnIsNumber(int index) const {
    int type = sqlite3_column_type(stmt_.get(), index);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool Statement::columnIsText(int index) const { return sqlite3_column_type(stmt_.get(), index) == SQLITE_TEXT; }

std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_.get(), index); }

double Statement::columnDouble(int index) const { return sqlite3_column_double(stmt_.get(), index); }

std::string Statement::columnText(int index) const {
    // Text is read with its byte count, so keys holding a NUL byte survive.
    const auto* text = sqlite3_column_text(stmt_.get(), index);
    // Asked after the text call, since that call may convert the value and so change its byte
    // count.
    int size = sqlite3_column_bytes(stmt_.get(), index);
    // A NULL column comes back as an empty string; columnIsNull() tells the two apart.
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

// With statements still alive, close_v2 defers the real close until the last one is finalized, so
// a Statement may be destroyed after its Connection.
void Connection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

Connection Connection::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    // Owned before the result is checked: SQLite usually hands back a handle even when opening
    // fails, and the throw below must still close it. The handle is null only when SQLite could
    // not allocate one.
    Connection connection(raw);
    if (raw == nullptr) throw SqliteError(rc, sqlite3_errstr(rc));
    check(raw, rc);
    return connection;
}

void Connection::exec(const char* sql) { check(db_.get(), sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr)); }

std::int64_t Connection::queryInt(const char* sql) {
    Statement query = prepare(sql);
    // Only the first row counts, and a query without rows gives 0.
    return query.step() ? query.columnInt(0) : 0;
}

std::string Connection::queryText(const char* sql) {
    Statement query = prepare(sql);
    return query.step() ? query.columnText(0) : std::string();
}

void Connection::setBusyTimeout(int milliseconds) { check(db_.get(), sqlite3_busy_timeout(db_.get(), milliseconds)); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }

void Connection::rollbackQuietly() noexcept {
    // Some errors, such as a full disk, can make SQLite roll back by itself; a second ROLLBACK
    // would then only fail, hence the test.
    if (inTransaction()) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace platform::sqlite
