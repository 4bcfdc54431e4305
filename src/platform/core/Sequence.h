// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Gun::Reload() { co_await wait(1.8f); ... co_await nextFrame(); }
//   startSequence(Reload());
//
// A sequence runs at once up to its first wait. `wait(s)` resumes it in a
// later frame once s seconds of scaled time have passed (never in the frame
// that started the wait); `nextFrame()` resumes it in the next frame. A
// sequence stops when its owner's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace platform {

struct SequenceRecord;

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a sequence waits for: a number of scaled seconds, or just the next frame.
struct SequenceWait {
    float seconds = 0.f;
    bool nextFrameOnly = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
