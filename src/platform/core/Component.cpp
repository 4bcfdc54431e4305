/*
 * Runs a component's timed work and passes its other calls on to its object, type and engine.
 * Sequences and delayed operations sit in a ComponentSchedule made on first use, while the
 * engine's scheduler is handed the same records by shared pointer. A sequence goes from
 * startSequence() to SequenceRecord::resume(), suspends through SequenceWait::await_suspend(), and
 * is resumed until finish() drops it; a delayed call goes from invokeRepeating() to
 * InvokeTask::run() and on to callOperation(). Cancelling therefore marks a record as well as
 * dropping it, since letting go of it here does not take it from the scheduler.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/ComponentMemory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SequenceRecord.h"

namespace platform {

Component::Component() = default;

void* Component::operator new(size_t size) { return component_memory::take(size); }
void* Component::operator new(size_t size, std::align_val_t align) {
    return component_memory::take(size, static_cast<size_t>(align));
}
void Component::operator delete(void* place, size_t size) noexcept { component_memory::give(place, size); }
void Component::operator delete(void* place, size_t size, std::align_val_t align) noexcept {
    component_memory::give(place, size, static_cast<size_t>(align));
}

Component::~Component() {
    if (!schedule_) return;
    for (auto& s : schedule_->sequences) s->cancel();
    for (auto& t : schedule_->invokes) t->cancelled = true;
}

ComponentSchedule& Component::schedule() {
    if (!schedule_) schedule_ = std::make_unique<ComponentSchedule>();
    return *schedule_;
}

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
Time& Component::time() const { return object_->engine().time(); }
Random& Component::random() const { return object_->engine().random(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag is set before the engine is told, because componentEnabledChanged() reads it to
    // choose between activating and deactivating. On an inactive object only the flag changes.
    enabled_ = on;
    object_->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && !isDestroyed(); }

void Component::startSequence(Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h || isDestroyed()) {
        if (h) h.destroy();
        return;
    }
    // A sequence only runs on an active object, as a started routine would.
    if (!object_->activeInHierarchy()) {
        h.destroy();
        return;
    }
    auto rec = std::make_shared<SequenceRecord>(engine(), *this, h);
    // The promise and the owner's list must both know the record before resume(): the first wait
    // reads it from the promise, and a sequence that ends without waiting is removed through
    // ownerIndex before this call returns.
    h.promise().record = rec.get();
    auto& sequences = schedule().sequences;
    rec->ownerIndex = sequences.size();
    sequences.push_back(rec);
    rec->resume();
}

void Component::stopAllSequences() {
    if (!schedule_) return;
    // The list is taken out first, so a destructor run by cancel() that starts another sequence
    // cannot change the vector being walked.
    auto seqs = std::move(schedule_->sequences);
    schedule_->sequences.clear();
    for (auto& s : seqs) s->cancel();
}

void Component::invoke(std::string_view op, float delay) { invokeRepeating(op, delay, 0.f); }

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    auto task = std::make_shared<InvokeTask>(*this, std::string(op), rate);
    auto& invokes = schedule().invokes;
    std::erase_if(invokes, [](const auto& t) { return t->cancelled || t->finished; });
    invokes.push_back(task);
    task->due = engine().time().time() + std::max(0.f, delay);
    engine().scheduleTask(task, task->due);
}

void Component::cancelInvoke(std::string_view op) {
    if (!schedule_) return;
    auto& invokes = schedule_->invokes;
    for (auto& t : invokes)
        if (t->op == op) t->cancelled = true;
    std::erase_if(invokes, [](const auto& t) { return t->cancelled || t->finished; });
}

void Component::cancelInvoke() {
    if (!schedule_) return;
    for (auto& t : schedule_->invokes) t->cancelled = true;
    schedule_->invokes.clear();
}

bool Component::isInvoking(std::string_view op) const {
    if (!schedule_) return false;
    const auto& invokes = schedule_->invokes;
    return std::any_of(invokes.begin(), invokes.end(),
                       [&](const auto& t) { return t->op == op && !t->cancelled && !t->finished; });
}

bool Component::warnOnce(std::string_view line) {
    auto& warned = schedule().warned;
    // Lines are compared by their whole text, so a message with a changing number in it counts as
    // new each time.
    if (std::find(warned.begin(), warned.end(), line) != warned.end()) return false;
    warned.emplace_back(line);
    Log::warning(line);
    return true;
}

bool Component::callOperation(std::string_view op, const OpArg& arg) {
    const Operations::Fn* fn = type_->operations.find(op);
    if (!fn) {
        Log::error(typeName() + " on \"" + object_->name() + "\" has no operation \"" + std::string(op) + "\"");
        return false;
    }
    bool ok = true;
    engine().guarded(*this, "operation", [&] {
        std::string error;
        if (!(*fn)(*this, arg, error)) {
            Log::error(typeName() + "." + std::string(op) + ": " + error);
            ok = false;
        }
    });
    return ok;
}

// ---- sequences -------------------------------------------------------------

void Sequence::promise_type::unhandled_exception() { throw; }

void SequenceWait::await_suspend(Sequence::Handle h) const {
    SequenceRecord* rec = h.promise().record;
    rec->engine->scheduleSequence(*rec, seconds, nextFrameOnly);
}

SequenceRecord::SequenceRecord(Engine& e, Component& o, Sequence::Handle h) : engine(&e), owner(&o), handle(h) {}

SequenceRecord::~SequenceRecord() {
    if (handle) handle.destroy();
}

void SequenceRecord::run() { resume(); }

void SequenceRecord::resume() {
    if (cancelled || !handle) return;
    auto self = shared_from_this();  // the owner may drop us while we run
    // While this is set, cancel() only marks the record, because a coroutine frame must not be
    // destroyed while it executes. The finish() below destroys it once control is back here.
    running = true;
    engine->guarded(*owner, "sequence", [&] { handle.resume(); });
    running = false;
    // An exception also ends the sequence: rethrown by unhandled_exception(), it leaves the
    // coroutine at its final suspend point, where done() is true.
    if (cancelled || handle.done()) finish();
}

void SequenceRecord::cancel() {
    cancelled = true;
    if (!running && handle) {
        handle.destroy();
        handle = {};
    }
}

void SequenceRecord::finish() {
    cancelled = true;
    if (handle) {
        handle.destroy();
        handle = {};
    }
    if (!owner) return;
    // Swap-remove: an owner may hold thousands of waiting sequences.
    auto& list = owner->schedule().sequences;
    // The slot is checked because stopAllSequences() may have taken the list while this sequence
    // ran. With five records and slot 1 finishing, the record of slot 4 moves to 1, is told its
    // new index, and four remain.
    if (ownerIndex < list.size() && list[ownerIndex].get() == this) {
        std::swap(list[ownerIndex], list.back());
        list[ownerIndex]->ownerIndex = ownerIndex;
        list.pop_back();
    }
}

InvokeTask::InvokeTask(Component& c, std::string o, float r) : owner(&c), op(std::move(o)), rate(r) {}

void InvokeTask::run() {
    Component* c = owner.get();
    if (!c) return;
    if (rate > 0) {
        // The next time counts from the last due time, not from now, so late frames add no drift:
        // due at 12 with a rate of 0.5 but run at 12.03, it is next due at 12.5. Rescheduling
        // comes before the operation, so the operation can cancel its own repetition.
        due += rate;
        c->engine().scheduleTask(shared_from_this(), due);
    } else {
        finished = true;
    }
    c->callOperation(op);
}

}  // namespace platform
