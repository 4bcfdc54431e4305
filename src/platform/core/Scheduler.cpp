/*
 * Holds delayed calls until they are due and a later frame than the one that scheduled them is
 * running. runDue takes due entries off the heap, drops cancelled ones and sets aside those too
 * new to run. These return to the heap after the loop.
 */
#include "platform/core/Scheduler.h"

#include <cmath>

#include "platform/core/Assert.h"

namespace platform {

void Scheduler::schedule(std::shared_ptr<TimerTask> task, double due, uint64_t frame) {
    SNIPER_ASSERT(!std::isnan(due), "a delayed call is due at no time");
    SNIPER_ASSERT(frame >= lastRunFrame_, "a delayed call is scheduled in a frame that has passed");
    heap_.push({due, nextOrder_++, frame, std::move(task)});
}

void Scheduler::runDue(double now, uint64_t frame) {
    // The later-frame rule holds only while each frame comes after the last.
    SNIPER_ASSERT(frame > lastRunFrame_, "delayed calls run twice in one frame or for an earlier one");
    lastRunFrame_ = frame;
    while (!heap_.empty() && heap_.top().due <= now) {
        // Copied out before run, which may schedule more calls and reshape the heap.
        Entry e = heap_.top();
        heap_.pop();
        if (e.task->cancelled) continue;
        // A call scheduled in frame 7 while frame 7 runs waits in deferred_; pushed straight back,
        // it would be popped again without end.
        if (e.frame >= frame) {
            deferred_.push_back(std::move(e));
            continue;
        }
        SNIPER_ASSERT(e.frame < frame, "a delayed call runs in the frame that scheduled it");
        e.task->run();
    }
    for (auto& e : deferred_) heap_.push(std::move(e));
    deferred_.clear();
}

void Scheduler::clear() {
    heap_ = {};
    lastRunFrame_ = 0;
    deferred_.clear();
}

}  // namespace platform
