#include "platform/core/Scheduler.h"

namespace platform {

void Scheduler::schedule(std::shared_ptr<TimerTask> task, double due, uint64_t frame) {
    heap_.push({due, nextOrder_++, frame, std::move(task)});
}

void Scheduler::runDue(double now, uint64_t frame) {
    while (!heap_.empty() && heap_.top().due <= now) {
        Entry e = heap_.top();
        heap_.pop();
        if (e.task->cancelled) continue;
        if (e.frame >= frame) {
            deferred_.push_back(std::move(e));
            continue;
        }
        e.task->run();
    }
    for (auto& e : deferred_) heap_.push(std::move(e));
    deferred_.clear();
}

void Scheduler::clear() {
    heap_ = {};
    deferred_.clear();
}

}  // namespace platform
