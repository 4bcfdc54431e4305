// Thin owning wrappers around the SQLite C API, used by the preference
// store. Every failing call throws SqliteError so the store code reads as a
// straight sequence of steps; the store catches it at its own boundary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // The extended SQLite result code.
    int code() const { return code_; }
    // True when the file is not a database or its content is damaged, as
    // opposed to the file being locked, missing permissions or out of space.
    bool meansDamagedFile() const;

private:
    int code_;
};

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);

    // Parameters are numbered from 1, as in SQL.
    void bind(int index, std::string_view text);
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bindNull(int index);

    // Advances to the next row; false once the statement is done.
    bool step();
    // Runs a statement that returns no rows, then makes it ready for reuse.
    void run();
    void reset();

    bool columnIsNull(int index) const;
    bool columnIsInteger(int index) const;
    bool columnIsNumber(int index) const;
    bool columnIsText(int index) const;
    std::int64_t columnInt(int index) const;
    double columnDouble(int index) const;
    std::string columnText(int index) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    [[noreturn]] void fail(int code) const;

    sqlite3* db_ = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

class Connection {
public:
    // Opens for reading and writing, creating the file when absent.
    static Connection open(const std::filesystem::path& file);

    void exec(const char* sql);
    Statement prepare(std::string_view sql) { return Statement(db_.get(), sql); }
    // Runs a query whose single result is one value, e.g. a pragma.
    std::int64_t queryInt(const char* sql);
    std::string queryText(const char* sql);

    void setBusyTimeout(int milliseconds);
    bool inTransaction() const;
    // Undoes an open transaction; used after a failure, so it never throws.
    void rollbackQuietly() noexcept;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    explicit Connection(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace platform::sqlite
