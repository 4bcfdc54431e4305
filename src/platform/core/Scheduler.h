// One timer heap for delayed calls, sequence resumptions and delayed
// destroys, measured in scaled game time. Cancelled entries stay in the heap
// and are skipped when they come due, so cancelling is O(1) and scheduling
// O(log n) whatever the number of live entries.
#pragma once

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace platform {

class TimerTask {
public:
    virtual ~TimerTask() = default;
    virtual void run() = 0;
    bool cancelled = false;
};

class Scheduler {
public:
    // `frame` is the frame in which the entry was scheduled: an entry never
    // runs in that same frame, however small its delay.
    void schedule(std::shared_ptr<TimerTask> task, double due, uint64_t frame);
    // Runs every entry due at `now` that was scheduled before `frame`.
    void runDue(double now, uint64_t frame);
    size_t pending() const { return heap_.size(); }
    void clear();

private:
    struct Entry {
        double due;
        uint64_t order;
        uint64_t frame;
        std::shared_ptr<TimerTask> task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
    std::vector<Entry> deferred_;
    uint64_t nextOrder_ = 0;
    uint64_t lastRunFrame_ = 0;  // frames only move on
};

}  // namespace platform
