// A store that cannot take the last save of a session - held by another
// instance of the game, read-only, on a full disk, failing its writes - makes
// the program say plainly that this session's progress was not saved and
// why, and a headless run ends non-zero. The store keeps its last state.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/SaveAtExit.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefStore;

constexpr const char* kNotSaved = "the progress of this session could not be saved";

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun runShell(const std::string& command) {
    ProgramRun r;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.output.append(buf, n);
    int rc = pclose(pipe.release());
    r.exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
}

class SaveFaultTest : public ::testing::Test {
protected:
    fs::path dir, data, store;

    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        dir = fs::temp_directory_path() / ("sniperpost-faults-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        data = dir / "data";
        store = data / "prefs.db";
        fs::create_directories(data);
        // A player with coins who never chose a rifle pack: the range stores
        // pack 1, so the session has something to save.
        auto prefs = PrefStore::open(store);
        prefs->setInt("CoinsTotal", 740);
        ASSERT_TRUE(prefs->save());
    }
    void TearDown() override {
        if (dir.empty()) return;
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string range(int frames = 30) const {
        return std::string(std::getenv("SNIPERPOST_BIN")) + " --headless --scene Range --frames " +
               std::to_string(frames) + " --data-dir '" + data.string() + "'";
    }
    void expectPlainFailureAndLastState(const ProgramRun& r) const {
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(kNotSaved), std::string::npos) << r.output;
        auto onDisk = PrefStore::open(store);
        EXPECT_EQ(onDisk->getInt("CoinsTotal"), 740);
        EXPECT_FALSE(onDisk->hasKey("Player1"));
    }
};

TEST_F(SaveFaultTest, AStoreHeldByAnotherInstance) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ProgramRun r = runShell(range());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    expectPlainFailureAndLastState(r);
    EXPECT_NE(r.output.find("locked"), std::string::npos) << "the reason is named: " << r.output;
}

TEST_F(SaveFaultTest, AReadOnlyStore) {
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // File modes do not stop the superuser: run as nobody then.
    std::string command = range();
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "setpriv is needed to drop root";
        // The checkout may sit in a folder only its owner can enter: nobody
        // gets its own copy of the content next to the store.
        const fs::path content = dir / "content";
        fs::copy(std::string(SNIPER_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command + " --content '" +
                  content.string() + "'";
    }
    ProgramRun r = runShell(command);
    expectPlainFailureAndLastState(r);
}

TEST_F(SaveFaultTest, WritesRefusedByTheSystem) {
    // No file may grow: every write of the store's log fails with an error
    // from the system, as a failing disk's would.
    if (std::system("command -v prlimit >/dev/null") != 0) GTEST_SKIP() << "prlimit is needed";
    ProgramRun r = runShell("prlimit --fsize=0 -- " + range());
    expectPlainFailureAndLastState(r);
    EXPECT_NE(r.output.find("I/O error"), std::string::npos) << "the reason is named: " << r.output;
}

TEST(SaveAtExit, AFullDiskIsReportedPlainly) {
    char pattern[] = "/tmp/sniper-fulldisk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "prefs.db";
    {
        auto prefs = PrefStore::open(file);
        prefs->setInt("CoinsTotal", 740);
        ASSERT_TRUE(prefs->save());
        prefs->setString("Notes", std::string(64 * 1024, 'n'));  // needs pages the disk has not got
        prefs->setInt("CoinsTotal", 790);
        prefs->capFileGrowthForTesting(true);
        platform::LogCapture log;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(app::saveProgressAtExit(*prefs));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(kNotSaved), std::string::npos) << said;
        EXPECT_NE(said.find("full"), std::string::npos) << "the reason is named: " << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;

        // Space again: the same call saves everything.
        prefs->capFileGrowthForTesting(false);
        EXPECT_TRUE(app::saveProgressAtExit(*prefs));
    }
    EXPECT_EQ(PrefStore::open(file)->getInt("CoinsTotal"), 790);
    fs::remove_all(pattern);
}

TEST_F(SaveFaultTest, AGoodStoreEndsTheRunCleanWithTheProgressSaved) {
    ProgramRun r = runShell(range());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find(kNotSaved), std::string::npos) << r.output;
    EXPECT_EQ(PrefStore::open(store)->getInt("Player1"), 1);
}

}  // namespace
