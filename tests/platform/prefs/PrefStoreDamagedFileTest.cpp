// Files that are not a readable store: each is moved aside untouched, named
// in one log line, and the game carries on with a fresh, working store.
#include <gtest/gtest.h>

#include <functional>
#include <cctype>
#include <set>

#include "PrefTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

using platform::PrefStore;
using prefs_test::RawDatabase;
using prefs_test::readBytes;
using prefs_test::TempDir;
using prefs_test::writeBytes;

// A real store big enough to span many pages.
void writeRealStore(const std::filesystem::path& file) {
    auto store = PrefStore::open(file);
    // 400 values of 300 characters make 120,000 bytes of text, so the file goes well past the
    // offsets that the damage cases overwrite.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
    // A throw ends the calling test, while a fatal assertion in here would return from this helper
    // only and let the test go on with a bad file.
    if (!store->save()) throw std::runtime_error("could not build the test store");
}

std::string realStoreBytes(const TempDir& dir) {
    // This name does not begin with "prefs.db.corrupt-", so the helper file is not counted among
    // the files moved aside. The key index case opens it again by the same name.
    const auto source = dir / "source.db";
    writeRealStore(source);
    return readBytes(source);  // the store is closed: everything is in the main file
}

std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // The fixed start value gives the same bytes on every run, so a failing case can be repeated.
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, which the generator needs. The top byte is taken
        // because the low bits of such a sequence repeat after very few steps. The first step
        // gives 3554416254, so the first byte is 0xD3.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

std::string foreignDatabase(const TempDir& dir, const std::string& sql) {
    const auto source = dir / "foreign.db";
    // The temporary connection ends with this statement, before the file's bytes are read.
    RawDatabase(source).exec(sql);
    return readBytes(source);
}

// One kind of damage. The bytes are produced by a function so that the work happens inside the
// running test, in that test's own folder, and not while the static table is built. The name
// becomes part of the test's name, so it must be unique and hold only letters and digits.
struct DamagedCase {
    const char* name;
    std::function<std::string(const TempDir&)> bytes;
};
// GoogleTest finds this overload through the argument's type and prints the case name where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kDamagedCases[] = {
    {"RandomBytes", [](const TempDir&) { return garbage(16384); }},
    {"TextFile", [](const TempDir&) { return std::string("volume=80\nname=Vasily\n"); }},
    {"StoreCutInHalf", [](const TempDir& d) { auto b = realStoreBytes(d); return b.substr(0, b.size() / 2); }},
    {"StoreCutInsideItsHeader", [](const TempDir& d) { return realStoreBytes(d).substr(0, 60); }},
    {"StoreWithAPageOverwritten",
     [](const TempDir& d) {
         auto b = realStoreBytes(d);
         const auto noise = garbage(4096);
         // Overwrites bytes 12288 to 16383, the fourth page when pages are 4096 bytes. The header
         // on the first page stays intact, so the file still looks like a database at its start.
         b.replace(3 * 4096, noise.size(), noise);
         return b;
     }},
    // Reading the values never visits the key index, only a check of the
    // whole file finds this; later saves would trip over it.
    {"StoreWithItsKeyIndexOverwritten",
     [](const TempDir& d) {
         auto b = realStoreBytes(d);
         // SQLite gives this name to the index it creates by itself for the table's first key
         // constraint. The query needs source.db, so realStoreBytes() has to run before it.
         const auto root = RawDatabase(d / "source.db")
                               .queryInt("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
         const auto noise = garbage(4096);
         // SQLite counts pages from 1, so a root page of 3 would start at byte (3 - 1) * 4096 =
         // 8192.
         b.replace(static_cast<std::size_t>(root - 1) * 4096, noise.size(), noise);
         return b;
     }},
    {"DatabaseWithOtherTables",
     [](const TempDir& d) { return foreignDatabase(d, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"PrefsTableWithOtherColumns",
     [](const TempDir& d) { return foreignDatabase(d, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)"); }},
};

// "prefs.db.corrupt-YYYYmmdd-HHMMSS"
bool isTimestampedAsideName(const std::string& name) {
    const std::string prefix = "prefs.db.corrupt-";
    const std::string shape = "dddddddd-dddddd";
    // Each 'd' stands for one digit and any other character for itself. With the 17 characters of
    // the prefix, a matching name is 32 characters long.
    if (name.size() != prefix.size() + shape.size() || !name.starts_with(prefix)) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[prefix.size() + i];
        // The length check above keeps this index in range. The cast matters because isdigit() is
        // undefined for negative char values. Only digits are checked, not a real date, so
        // "99999999-999999" would pass too.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

class PrefStoreDamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// Runs once for each damaged case and follows the file through its whole course: opened, reported,
// moved aside byte for byte, and replaced by a store that can save and be read again.
TEST_P(PrefStoreDamagedFile, IsMovedAsideAndReplacedByAnEmptyStore) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // Some cases build a helper database in the same folder, so the bytes are made before the log
    // capture starts and are kept for the comparison with the moved file.
    const std::string original = GetParam().bytes(dir);
    writeBytes(file, original);

    platform::LogCapture log;
    auto store = PrefStore::open(file);

    // Must be fatal, because the checks below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << "one line: " << log.lines()[0];
    EXPECT_FALSE(store->hasKey("key1"));
    EXPECT_EQ(store->getString("key1"), "");

    const auto aside = dir.filesStartingWith("prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(isTimestampedAsideName(aside[0].filename().string())) << aside[0];
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << "the line says where the file went";
    EXPECT_EQ(readBytes(aside[0]), original) << "the damaged file is kept as it was";

    // The fresh store in its place is a working one.
    store->setInt("level", 2);
    ASSERT_TRUE(store->save());
    // Closes the store first, so the value read below has to come from the file.
    store.reset();
    log.clear();
    EXPECT_EQ(PrefStore::open(file)->getInt("level"), 2);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreDamagedFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PrefStoreDamagedFiles, EachDamagedFileGetsItsOwnAsideName) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    // The three files can be moved within the same second, where a timestamp alone would give them
    // the same name and one could replace another.
    for (const char* content : {"first broken file", "second broken file", "third broken file"}) {
        writeBytes(file, content);
        platform::LogCapture log;
        PrefStore::open(file);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // The three contents differ, so a lost or overwritten file leaves the set short.
    std::set<std::string> contents;
    for (const auto& aside : dir.filesStartingWith("prefs.db.corrupt-")) contents.insert(readBytes(aside));
    EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file", "third broken file"}));
}

// SQLite's write-ahead log beside a damaged file may hold the newest saves;
// it must stay with the file it belongs to, for whoever tries to recover it.
TEST(PrefStoreDamagedFiles, TheLogOfADamagedFileIsKeptWithIt) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const auto wal = std::filesystem::path(file.string() + "-wal");
    writeRealStore(file);
    // Declared outside the block because the log must be read while the store is open: SQLite
    // normally folds the log into the main file and deletes it when the last connection closes.
    std::string logBytes;
    {
        // Changing one value rewrites one leaf page only, so the log does not
        // hold the first page and SQLite reads the (soon damaged) file's header.
        auto store = PrefStore::open(file);
        store->setString("key7", std::string(300, 'z'));
        ASSERT_TRUE(store->save());
        logBytes = readBytes(wal);
    }
    ASSERT_FALSE(logBytes.empty());
    // The damage is done after the store has closed, since closing it may still write to this
    // file. The log saved above is then put back beside it.
    writeBytes(file, garbage(std::filesystem::file_size(file)));
    writeBytes(wal, logBytes);

    platform::LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_EQ(log.lines().size(), 1u);
    // If the old log had been replayed into the fresh store, key7 would be here.
    EXPECT_FALSE(store->hasKey("key7"));
    std::vector<std::filesystem::path> movedFiles, movedLogs;
    for (const auto& aside : dir.filesStartingWith("prefs.db.corrupt-")) {
        const std::string name = aside.string();
        // Sorts what was moved into logs and main files. A "-shm" file is passed over, as it is
        // only SQLite's index into the log and can be rebuilt from it.
        if (name.ends_with("-wal"))
            movedLogs.push_back(aside);
        else if (!name.ends_with("-shm"))
            movedFiles.push_back(aside);
    }
    ASSERT_EQ(movedFiles.size(), 1u);
    ASSERT_EQ(movedLogs.size(), 1u);
    // SQLite finds a log by its database's name plus "-wal", so the two must share the new name to
    // be opened together.
    EXPECT_EQ(movedLogs[0].string(), movedFiles[0].string() + "-wal");
    EXPECT_EQ(readBytes(movedLogs[0]), logBytes);

    store->setInt("fresh", 1);
    ASSERT_TRUE(store->save());
    store.reset();
    store = PrefStore::open(file);
    EXPECT_FALSE(store->hasKey("key7"));
    EXPECT_EQ(store->getInt("fresh"), 1);
}

// Single rows a hand edit broke: the rest of the player's progress loads,
// the broken rows stay in the file untouched.
TEST(PrefStoreDamagedFiles, UnreadableRowsAreSkippedAndReportedButKept) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefStore::open(file);
        store->setInt("good.int", 5);
        store->setString("good.string", "ok");
        ASSERT_TRUE(store->save());
    }
    // Each row breaks one rule: a kind that is none of 1 (int), 2 (float) or 3 (string), text in
    // the integer column, 1099511627776 = 2^40 which is too big for a 32-bit int, a string row
    // without its string, and 1e300 which is beyond the float range of about 3.4e38.
    RawDatabase(file).exec(
        "INSERT INTO prefs VALUES('bad.kind', 9, 1, NULL, NULL);"
        "INSERT INTO prefs VALUES('bad.int.text', 1, 'abc', NULL, NULL);"
        "INSERT INTO prefs VALUES('bad.int.range', 1, 1099511627776, NULL, NULL);"
        "INSERT INTO prefs VALUES('bad.string.null', 3, NULL, NULL, NULL);"
        "INSERT INTO prefs VALUES('bad.float.range', 2, NULL, 1e300, NULL);");

    platform::LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    // All five keys must appear in the single line, so one report covers every skipped row.
    for (const char* key : {"bad.kind", "bad.int.text", "bad.int.range", "bad.string.null", "bad.float.range"}) {
        EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
        EXPECT_FALSE(store->hasKey(key)) << key;
    }
    EXPECT_EQ(store->getInt("good.int"), 5);
    EXPECT_EQ(store->getString("good.string"), "ok");
    EXPECT_TRUE(dir.filesStartingWith("prefs.db.corrupt-").empty());

    store->setInt("good.int", 6);
    // Setting a key whose row was unreadable must replace that row, as the key is unique in the
    // table.
    store->setInt("bad.kind", 1);
    ASSERT_TRUE(store->save());
    store.reset();
    // Still five: four untouched rows and the one that now holds a valid value.
    EXPECT_EQ(RawDatabase(file).queryInt("SELECT count(*) FROM prefs WHERE key LIKE 'bad.%'"), 5);
    store = PrefStore::open(file);
    EXPECT_EQ(store->getInt("good.int"), 6);
    EXPECT_EQ(store->getInt("bad.kind"), 1);
}

// Paths the store cannot use at all: nothing there is touched, the game runs
// on in-memory values and every save says it failed.
TEST(PrefStoreUnusablePath, FolderInPlaceOfTheFileIsLeftAlone) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    std::filesystem::create_directory(file);
    writeBytes(file / "keep.txt", "mine");

    platform::LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    store->setInt("level", 3);
    EXPECT_EQ(store->getInt("level"), 3);
    EXPECT_FALSE(store->save());
    // The failed save adds a line of its own after the one from open().
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find(file.string()), std::string::npos) << log.lines()[1];
    EXPECT_EQ(readBytes(file / "keep.txt"), "mine");
    EXPECT_TRUE(dir.filesStartingWith("prefs.db.corrupt-").empty());
}

TEST(PrefStoreUnusablePath, FolderThatCannotBeCreated) {
    TempDir dir;
    // A plain file where the parent folder should be makes creating that folder fail.
    writeBytes(dir / "profiles", "a file, not a folder");
    const auto file = dir / "profiles" / "prefs.db";

    platform::LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    store->setInt("level", 3);
    EXPECT_FALSE(store->save());
    EXPECT_EQ(readBytes(dir / "profiles"), "a file, not a folder");
}

// A later version of the game may add a table of its own; going back to this
// version keeps the player's progress and leaves that table alone.
TEST(PrefStoreNewerFile, AStoreWithATableItDoesNotKnowIsUsedAsItIs) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefStore::open(file);
        store->setInt("CoinsTotal", 740);
        ASSERT_TRUE(store->save());
    }
    // Here the prefs table is intact and another one stands beside it, unlike the damaged case
    // that has only a foreign table.
    RawDatabase(file).exec("CREATE TABLE achievements(name TEXT PRIMARY KEY, earned INTEGER);"
                           "INSERT INTO achievements VALUES('first blood', 1)");

    platform::LogCapture log;
    auto store = PrefStore::open(file);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(dir.filesStartingWith("prefs.db.corrupt-").empty());
    EXPECT_EQ(store->getInt("CoinsTotal"), 740);
    store->setInt("CoinsTotal", 790);
    ASSERT_TRUE(store->save());
    store.reset();

    EXPECT_EQ(PrefStore::open(file)->getInt("CoinsTotal"), 790);
    EXPECT_EQ(RawDatabase(file).queryInt("SELECT earned FROM achievements WHERE name = 'first blood'"), 1);
}

}  // namespace
