// Saves that fail half way (full disk, refused writes): the failure is
// logged, nothing is lost in memory, the file keeps its last good state and
// a later save writes the changes after all.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "PrefTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

using platform::PrefStore;
using prefs_test::TempDir;

class PrefStoreWriteFailure : public ::testing::Test {
protected:
    // The last good state every failure must fall back to.
    std::unique_ptr<PrefStore> openWithGoodState() {
        auto store = PrefStore::open(file_);
        store->setInt("level", 1);
        store->setString("rifle", "mosin");
        store->setFloat("sensitivity", 0.5f);
        if (!store->save()) ADD_FAILURE() << "the good state could not be saved";
        return store;
    }
    // Changes that need new pages in the file.
    static void changeEverything(PrefStore& store) {
        store.setInt("level", 2);
        store.deleteKey("rifle");
        store.setString("notes", std::string(64 * 1024, 'n'));
    }
    static void expectGoodState(const PrefStore& store) {
        EXPECT_EQ(store.getInt("level"), 1);
        EXPECT_EQ(store.getString("rifle"), "mosin");
        EXPECT_EQ(store.getFloat("sensitivity"), 0.5f);
        EXPECT_FALSE(store.hasKey("notes"));
    }
    static void expectChangedState(const PrefStore& store) {
        EXPECT_EQ(store.getInt("level"), 2);
        EXPECT_FALSE(store.hasKey("rifle"));
        EXPECT_EQ(store.getString("notes").size(), 64u * 1024u);
        EXPECT_EQ(store.getFloat("sensitivity"), 0.5f);
    }

    TempDir dir_;
    std::filesystem::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefStoreWriteFailure, FullDiskFailsTheSaveAndKeepsTheLastGoodState) {
    auto store = openWithGoodState();
    changeEverything(*store);
    store->capFileGrowthForTesting(true);

    platform::LogCapture log;
    EXPECT_FALSE(store->save());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file_.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("full"), std::string::npos) << "the reason is named: " << log.lines()[0];
    expectChangedState(*store);  // nothing lost in memory
    expectGoodState(*PrefStore::open(file_));

    // Still full: the retry fails the same way and loses nothing.
    EXPECT_FALSE(store->save());
    expectGoodState(*PrefStore::open(file_));

    // Space again: the pending changes go out with the next save.
    store->capFileGrowthForTesting(false);
    log.clear();
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(log.lines().empty());
    store.reset();
    expectChangedState(*PrefStore::open(file_));
}

TEST_F(PrefStoreWriteFailure, DeleteAllThatFailsToSaveIsRetried) {
    auto store = openWithGoodState();
    store->deleteAll();
    store->setString("notes", std::string(64 * 1024, 'n'));
    store->capFileGrowthForTesting(true);
    platform::LogCapture log;
    EXPECT_FALSE(store->save());
    EXPECT_EQ(log.lines().size(), 1u);
    expectGoodState(*PrefStore::open(file_));

    store->capFileGrowthForTesting(false);
    EXPECT_TRUE(store->save());
    store.reset();
    auto reopened = PrefStore::open(file_);
    EXPECT_FALSE(reopened->hasKey("level"));
    EXPECT_FALSE(reopened->hasKey("rifle"));
    EXPECT_TRUE(reopened->hasKey("notes"));
}

// The operating system refuses the write itself (file size limit, EFBIG),
// which SQLite meets while appending to its log. Runs in a child process
// because the limit applies to the whole process. The child exits 0 only when
// every check passed and prints what went wrong otherwise.
void saveUnderFileSizeLimit(const std::filesystem::path& file) {
    auto fail = [](const char* what) {
        std::fprintf(stderr, "CHECK FAILED: %s\n", what);
        std::_Exit(1);
    };
    std::signal(SIGXFSZ, SIG_IGN);  // get the error instead of being killed by it
    auto store = PrefStore::open(file);
    store->setInt("level", 2);
    store->deleteKey("rifle");
    store->setString("notes", std::string(64 * 1024, 'n'));

    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit none = original;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    {
        platform::LogCapture log;
        if (store->save()) fail("save succeeded although no file may grow");
        if (log.lines().size() != 1) fail("expected exactly one log line for the failed save");
        if (log.lines()[0].find(file.string()) == std::string::npos) fail("the log line does not name the file");
    }
    {
        auto onDisk = PrefStore::open(file);
        if (onDisk->getInt("level") != 1 || onDisk->getString("rifle") != "mosin" || onDisk->hasKey("notes"))
            fail("the file lost its last good state");
    }
    setrlimit(RLIMIT_FSIZE, &original);
    if (!store->save()) fail("the retry did not save");
    std::_Exit(0);
}

TEST_F(PrefStoreWriteFailure, RefusedWriteFailsTheSaveAndTheRetrySucceeds) {
    openWithGoodState().reset();
    EXPECT_EXIT(saveUnderFileSizeLimit(file_), ::testing::ExitedWithCode(0), "");
    expectChangedState(*PrefStore::open(file_));
}

}  // namespace
