// What reaches the file, and when: only save() writes, it writes only what
// changed, and a save with nothing to do leaves the file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "PrefTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

using platform::PrefStore;
using prefs_test::RawDatabase;
using prefs_test::TempDir;

// Checks what a store leaves on disk by closing it and opening the same path again, or by looking
// at the file through a second, raw connection. Each test gets its own temporary folder, and
// reopen() opens the one file in it. Tests that use blocks let the store go at the closing brace,
// so the next reopen() sees only what save() had written. Raw updates made while a store is open
// show which keys it rewrites and that its reads come from memory.
class PrefStorePersistence : public ::testing::Test {
protected:
    std::unique_ptr<PrefStore> reopen() { return PrefStore::open(file_); }

    TempDir dir_;
    // Must stay below dir_, because members are initialised in the order they are declared and
    // this path is built from that folder.
    std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefStorePersistence, OpenCreatesTheFileAndItsFolders) {
    const auto nested = dir_ / "profiles/player one/prefs.db";
    platform::LogCapture log;
    auto store = PrefStore::open(nested);
    EXPECT_EQ(store->file(), nested);
    // The file has to exist right after open(), before any value is set or saved.
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    store->setInt("level", 3);
    ASSERT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(PrefStore::open(nested)->getInt("level"), 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefStorePersistence, SavedValuesOfEveryKindSurviveReopen) {
    {
        auto store = reopen();
        store->setInt("missions.completed", 4);
        store->setFloat("audio.volume", 0.75f);
        store->setString("player.name", "Vasily");
        // A flag is stored as the string "true", which getFlag() below has to understand.
        store->setString("unlocked.rifle", "true");
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    EXPECT_EQ(store->getInt("missions.completed"), 4);
    EXPECT_EQ(store->getFloat("audio.volume"), 0.75f);
    EXPECT_EQ(store->getString("player.name"), "Vasily");
    EXPECT_TRUE(store->getFlag("unlocked.rifle"));
}

TEST_F(PrefStorePersistence, ChangesAfterTheLastSaveAreNotStored) {
    {
        auto store = reopen();
        store->setInt("kept", 1);
        store->setInt("overwritten", 1);
        ASSERT_TRUE(store->save());
        // These three changes are dropped with the store at the end of the block, so this also
        // shows that closing a store does not save it.
        store->setInt("overwritten", 2);
        store->setInt("unsaved", 3);
        store->deleteKey("kept");
    }
    auto store = reopen();
    EXPECT_EQ(store->getInt("kept"), 1);
    EXPECT_EQ(store->getInt("overwritten"), 1);
    EXPECT_FALSE(store->hasKey("unsaved"));
}

TEST_F(PrefStorePersistence, DeletionsSurviveReopen) {
    {
        auto store = reopen();
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setString("c", "three");
        ASSERT_TRUE(store->save());
        store->deleteKey("b");
        ASSERT_TRUE(store->save());
    }
    {
        auto store = reopen();
        EXPECT_TRUE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_TRUE(store->hasKey("c"));
        store->deleteAll();
        // Comes after deleteAll() but before the save, so the wipe must not take this key with it.
        store->setInt("after", 9);
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_EQ(store->getInt("after"), 9);
}

TEST_F(PrefStorePersistence, DeletingAndSettingAgainBeforeSaveKeepsTheNewValue) {
    {
        auto store = reopen();
        store->setInt("x", 1);
        ASSERT_TRUE(store->save());
        store->deleteKey("x");
        store->setString("x", "back");
        // Only the last state of each key may reach the file. Here x goes from deleted to "back"
        // to deleted and ends up absent, while y goes from 2 to deleted to 2.5 and ends up as a
        // float.
        store->deleteAll();
        store->setInt("y", 2);
        store->deleteKey("y");
        store->setFloat("y", 2.5f);
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    EXPECT_FALSE(store->hasKey("x"));
    EXPECT_EQ(store->getFloat("y"), 2.5f);
}

// Another program (or a second game instance) changed "a" in the file; a
// save that rewrote every key would silently undo that.
TEST_F(PrefStorePersistence, SaveWritesOnlyTheKeysThatChanged) {
    auto store = reopen();
    store->setInt("a", 1);
    store->setInt("b", 1);
    ASSERT_TRUE(store->save());
    RawDatabase(file_).exec("UPDATE prefs SET ival = 99 WHERE key = 'a'");
    store->setInt("b", 2);
    ASSERT_TRUE(store->save());
    store.reset();
    store = reopen();
    EXPECT_EQ(store->getInt("a"), 99);
    EXPECT_EQ(store->getInt("b"), 2);
}

TEST_F(PrefStorePersistence, GetsReadTheValuesCachedAtOpen) {
    auto store = reopen();
    store->setInt("a", 1);
    ASSERT_TRUE(store->save());
    RawDatabase(file_).exec("UPDATE prefs SET ival = 99 WHERE key = 'a'");
    // The file now says 99, but the open store keeps answering with the value it holds in memory.
    EXPECT_EQ(store->getInt("a"), 1);
}

struct FileStamp {
    off_t size;
    long long modifiedNs;
    bool operator==(const FileStamp&) const = default;
};

// A missing file gives {-1, -1}, so a log that is absent both before and after counts as
// unchanged, while one that appears in between does not.
FileStamp stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {-1, -1};
    // Joins seconds and nanoseconds in a 64-bit number: 2 s and 5 ns become 2000000005. Whole
    // seconds would miss a write that follows quickly.
    return {st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// data_version, read by a second connection, changes whenever any other
// connection commits to the file.
TEST_F(PrefStorePersistence, SaveWithNothingChangedDoesNotTouchTheFile) {
    auto store = reopen();
    store->setInt("a", 1);
    store->setString("s", "x");
    ASSERT_TRUE(store->save());

    // The same connection must make both readings, as data_version values can only be compared
    // within one connection. It is opened before the stamps are taken, so its own opening cannot
    // disturb them.
    RawDatabase observer(file_);
    const auto version = observer.queryInt("PRAGMA data_version");
    const auto walFile = std::filesystem::path(file_.string() + "-wal");
    const FileStamp fileBefore = stampOf(file_);
    const FileStamp walBefore = stampOf(walFile);

    EXPECT_TRUE(store->save());
    // Deleting a key that does not exist must not count as a change, or the next save would
    // commit.
    store->deleteKey("never-set");
    EXPECT_TRUE(store->save());

    EXPECT_EQ(observer.queryInt("PRAGMA data_version"), version);
    EXPECT_TRUE(stampOf(file_) == fileBefore);
    EXPECT_TRUE(stampOf(walFile) == walBefore);

    // The observer does see a real save, so the checks above can fail.
    store->setInt("a", 2);
    ASSERT_TRUE(store->save());
    EXPECT_NE(observer.queryInt("PRAGMA data_version"), version);
}

TEST_F(PrefStorePersistence, StoreFileUsesTheWriteAheadLog) {
    auto store = reopen();
    store->setInt("a", 1);
    ASSERT_TRUE(store->save());
    RawDatabase observer(file_);
    // The comparison turns the mode's name into 1 or 0, because queryInt() reads a number.
    EXPECT_EQ(observer.queryInt("SELECT journal_mode = 'wal' FROM pragma_journal_mode"), 1);
}

}  // namespace
