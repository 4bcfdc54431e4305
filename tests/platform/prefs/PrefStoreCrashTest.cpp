// A game killed at any moment (crash, task manager, power button held on a
// handheld) must find every value whose save() had returned. A child process
// saves in a loop and reports each counter it saved; the parent kills it at
// random moments and checks what the file holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "PrefTestFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace {

using platform::PrefStore;
using prefs_test::TempDir;

constexpr int kSlots = 50;

std::string slotKey(int slot) { return "k" + std::to_string(slot); }

// One save writes the counter into its slot and three summary values, so a
// torn save shows up as values from different counters.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& file, int reportFd) {
    auto store = PrefStore::open(file);
    for (int counter = store->getInt("counter") + 1;; ++counter) {
        store->setInt(slotKey(counter % kSlots), counter);
        store->setInt("counter", counter);
        store->setString("text", "value-" + std::to_string(counter));
        store->setFloat("half", static_cast<float>(counter) * 0.5f);
        if (!store->save()) _exit(3);
        // Four bytes are below PIPE_BUF, so a report is never half written.
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

// The newest counter the child reported as saved, or `previous` if none.
int newestReported(int readFd, int previous) {
    std::vector<char> bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(readFd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    if (bytes.size() < sizeof(int)) return previous;
    int newest = 0;
    std::memcpy(&newest, bytes.data() + bytes.size() - sizeof(int), sizeof(int));
    return newest;
}

// Every value must come from one and the same save, at least as new as the
// newest confirmed one. Counters grow by one per save across all rounds, so
// each slot holds the newest counter that maps to it.
void expectWholeSave(const std::filesystem::path& file, int confirmed) {
    platform::LogCapture log;
    auto store = PrefStore::open(file);
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    const int counter = store->getInt("counter");
    ASSERT_GE(counter, confirmed) << "a value whose save() returned is gone";
    if (counter == 0) {
        EXPECT_FALSE(store->hasKey("text"));
        return;
    }
    EXPECT_EQ(store->getString("text"), "value-" + std::to_string(counter));
    EXPECT_EQ(store->getFloat("half"), static_cast<float>(counter) * 0.5f);
    for (int slot = 0; slot < kSlots; ++slot) {
        const int newestForSlot = counter - ((counter - slot) % kSlots + kSlots) % kSlots;
        if (newestForSlot >= 1)
            EXPECT_EQ(store->getInt(slotKey(slot), -1), newestForSlot) << "slot " << slot;
        else
            EXPECT_FALSE(store->hasKey(slotKey(slot))) << "slot " << slot;
    }
}

TEST(PrefStoreCrash, EveryReturnedSaveSurvivesAKillAtARandomMoment) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killDelayUs(0, 20000);

    constexpr int kRounds = 250;
    int confirmed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            saveUntilKilled(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        confirmed = newestReported(pipeFds[0], confirmed);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        expectWholeSave(file, confirmed);
        if (HasFailure()) return;
    }
    // Guards the test itself: kills that always came before the first save
    // would prove nothing.
    EXPECT_GT(confirmed, kRounds);
}

}  // namespace
