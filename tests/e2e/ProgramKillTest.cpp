// The program killed while a player earns coins on the range: SIGKILL at
// random moments of a real-time headless run never loses coins earned more
// than a second before the kill and never leaves a store that will not open;
// SIGTERM, SIGHUP and SIGINT close the game the clean way with everything
// saved.
//
// The shots are played once in this process through the player's own
// touches and recorded; every run of the program replays that recording.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "RangeSession.h"
#include "platform/input/Input.h"

namespace {

using namespace range_test;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// One running program, its output read line by line as it comes, each line
// stamped with the moment it arrived.
class ProgramRun {
public:
    ProgramRun(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> words = args;
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        started = Clock::now();
        int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) throw std::runtime_error("could not start the program");
        fd_ = out[0];
    }
    ~ProgramRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    int fd() const { return fd_; }
    // Reads what is there; false at the end of the output.
    bool readSome() {
        char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        Clock::time_point now = Clock::now();
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                partial_ += buf[i];
                continue;
            }
            lines.push_back({partial_, secondsBetween(started, now)});
            partial_.clear();
        }
        return true;
    }
    void signal(int number) const { kill(pid_, number); }
    // Waits for the end; the exit code, or -signal when killed.
    int wait() {
        while (readSome()) {}
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Seconds after the start when `text` arrived, or -1.
    double arrivalOf(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return l.at;
        return -1;
    }

    struct Line {
        std::string text;
        double at;
    };
    std::vector<Line> lines;
    Clock::time_point started;

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string partial_;
};

class ProgramKillTest : public RangeSession {
protected:
    void SetUp() override {
        if (!std::getenv("SNIPERPOST_BIN")) GTEST_SKIP() << "SNIPERPOST_BIN not set";
        RangeSession::SetUp();
        dir = fs::temp_directory_path() / ("sniperpost-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        recordTwoShots();
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A head shot (50 coins) and a torso shot (10), recorded as touches.
    void recordTwoShots() {
        auto& input = engine.system<Input>();
        input.setRecording(true);
        SceneObject& sf = object("SpecialForces");
        SceneObject& sentry = object("Sentry");
        Ref<SceneObject> sfAlive = &sf, sentryAlive = &sentry;
        auto* head = bone(sf, "ValveBiped.Bip01_Head1").getComponent<SphereCollider>();
        auto* torso = bone(sentry, "Spine1").getComponent<BoxCollider>();
        ASSERT_TRUE(waitUntilReady());
        ASSERT_TRUE(aimAt(centreOf(*head), head));
        pressFire();
        ASSERT_TRUE(runUntil([&] { return !sfAlive->activeSelf(); }, 2.0)) << "the head shot missed";
        ASSERT_TRUE(waitUntilReady());
        ASSERT_TRUE(aimAt(centreOf(*torso), torso));
        pressFire();
        ASSERT_TRUE(runUntil([&] { return !sentryAlive->activeSelf(); }, 2.0)) << "the torso shot missed";
        ASSERT_EQ(stored("CoinsTotal"), 60);
        shotFrames = static_cast<int>(frame());
        std::string error;
        ASSERT_TRUE(InputScript::fromRecording(input.recorded()).save((dir / "shots.txt").string(), error)) << error;
    }

    std::vector<std::string> programArgs(const fs::path& data, int frames) const {
        return {std::getenv("SNIPERPOST_BIN"), "--verbose", "--headless", "--real-time", "--scene", "Range", "--seed",
                std::to_string(kSeed), "--frames", std::to_string(frames), "--input", (dir / "shots.txt").string(),
                "--data-dir", data.string()};
    }

    fs::path dir;
    int shotFrames = 0;
};

// Coins on record once the k-th hit line has been printed.
constexpr int kCoinsAfterHits[] = {0, 50, 60};

int coinsHitBy(const ProgramRun& run, double seconds) {
    int hits = 0;
    for (const auto& l : run.lines)
        if (l.at <= seconds && l.text.rfind("Hits ", 0) == 0) hits = std::max(hits, std::stoi(l.text.substr(5)));
    return kCoinsAfterHits[std::min(hits, 2)];
}

TEST_F(ProgramKillTest, SigkillAtRandomMomentsLosesNothingSavedASecondBefore) {
    constexpr int kTrials = 200;
    constexpr int kAtOnce = 25;  // the runs mostly sleep between frames
    // The shots, then 1.5 s more: kills land before, between and after them.
    const int frames = shotFrames + 90;
    const double runSeconds = frames / 60.0;
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> killMoment(0.05, runSeconds);

    struct Trial {
        std::unique_ptr<ProgramRun> run;
        fs::path data;
        double killAt = 0;
    };
    std::vector<Trial> running;
    int started = 0, finished = 0, checkedAfterCoins = 0;
    auto check = [&](Trial& t) {
        t.run->signal(SIGKILL);
        t.run->wait();
        platform::LogCapture quiet;
        auto store = PrefStore::open(t.data / "prefs.db");
        EXPECT_TRUE(quiet.lines().empty()) << "trial " << finished << ": " << ::testing::PrintToString(quiet.lines());
        int coins = store->getInt("CoinsTotal");
        int owed = coinsHitBy(*t.run, t.killAt - 1.0);
        EXPECT_GE(coins, owed) << "trial " << finished << " killed at " << t.killAt << " s";
        EXPECT_TRUE(coins == 0 || coins == 50 || coins == 60) << coins;
        if (owed > 0) ++checkedAfterCoins;
        ++finished;
    };
    while (finished < kTrials) {
        while (started < kTrials && static_cast<int>(running.size()) < kAtOnce) {
            Trial t;
            t.data = dir / ("trial" + std::to_string(started++));
            t.killAt = killMoment(random);
            t.run = std::make_unique<ProgramRun>(programArgs(t.data, frames));
            running.push_back(std::move(t));
        }
        std::vector<pollfd> fds;
        for (auto& t : running) fds.push_back({t.run->fd(), POLLIN, 0});
        poll(fds.data(), fds.size(), 5);
        for (size_t i = 0; i < running.size(); ++i)
            if (fds[i].revents != 0) running[i].run->readSome();
        Clock::time_point now = Clock::now();
        for (size_t i = 0; i < running.size();) {
            if (secondsBetween(running[i].run->started, now) >= running[i].killAt) {
                check(running[i]);
                running.erase(running.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // Enough of the kills came well after coins were earned to mean something.
    // On a slow machine (a sanitizer build on two cores) the runs fall behind
    // the wall clock and fewer kills come after the shots: one in twenty is
    // still a good number of checks.
    EXPECT_GT(checkedAfterCoins, kTrials / 20);
}

TEST_F(ProgramKillTest, TermHangupAndInterruptCloseCleanlyWithEverythingSaved) {
    const int frames = shotFrames + 100000;  // runs until told to stop
    struct Case {
        int signal;
        const char* name;
        std::unique_ptr<ProgramRun> run;
    };
    Case cases[] = {{SIGTERM, "SIGTERM", nullptr}, {SIGHUP, "SIGHUP", nullptr}, {SIGINT, "SIGINT", nullptr}};
    for (Case& c : cases) c.run = std::make_unique<ProgramRun>(programArgs(dir / c.name, frames));
    // Sent the moment the second coin line is out: nothing may wait for an autosave.
    for (bool waiting = true; waiting;) {
        waiting = false;
        for (Case& c : cases) {
            if (c.run->arrivalOf("Hits 2") >= 0) continue;
            waiting = true;
            pollfd fd{c.run->fd(), POLLIN, 0};
            if (poll(&fd, 1, 5) > 0 && !c.run->readSome()) FAIL() << c.name << ": the run ended early";
            if (c.run->arrivalOf("Hits 2") >= 0) c.run->signal(c.signal);
        }
    }
    for (Case& c : cases) {
        EXPECT_EQ(c.run->wait(), 0) << c.name;
        EXPECT_GE(c.run->arrivalOf(std::string("received ") + c.name + ": saving and closing"), 0) << c.name;
        EXPECT_EQ(PrefStore::open(dir / c.name / "prefs.db")->getInt("CoinsTotal"), 60) << c.name;
    }
}

}  // namespace
