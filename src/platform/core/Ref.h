// Ref<T>: a handle to a scene object, a component or a transform that reads
// as empty once its target is destroyed. Targets carry a small life token
// shared (non-atomically: all game logic runs on one thread) with every
// handle pointing at them.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LifeTokenBlock;

struct LifeToken {
    bool alive = true;
    int refs = 1;  // the target's own reference plus one per handle
    // The engine's block the token sits in (see LifeTokenStore); null for a
    // token of its own on the heap.
    LifeTokenBlock* block = nullptr;
    static LifeToken* make() { return new LifeToken(); }
    static void acquire(LifeToken* t) {
        if (t) ++t->refs;
    }
    static void release(LifeToken* t) {
        if (t && --t->refs == 0) {
            if (t->block)
                giveBack(t);
            else
                delete t;
        }
    }

private:
    static void giveBack(LifeToken* t);
};

// Base of everything a handle can point at. The target kills its token when
// it is destroyed; handles keep the token itself alive.
class Handled {
public:
    Handled() : token_(LifeToken::make()) {}
    // With a fresh token from elsewhere (the engine's store).
    explicit Handled(LifeToken* token) : token_(token) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() {
        token_->alive = false;
        LifeToken::release(token_);
    }
    LifeToken* lifeToken() const { return token_; }
    // Handles read as empty from now on, while the target still exists.
    void markDestroyed() { token_->alive = false; }
    bool isDestroyed() const { return !token_->alive; }

private:
    LifeToken* token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    Ref(T* target, LifeToken* token) : ptr_(target), token_(token) { LifeToken::acquire(token_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.rawUnchecked()), o.token()) {}
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { LifeToken::acquire(token_); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(o.token_) { o.ptr_ = nullptr; o.token_ = nullptr; }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            LifeToken::acquire(o.token_);
            LifeToken::release(token_);
            ptr_ = o.ptr_;
            token_ = o.token_;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            LifeToken::release(token_);
            ptr_ = o.ptr_;
            token_ = o.token_;
            o.ptr_ = nullptr;
            o.token_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) { reset(target); return *this; }
    Ref& operator=(std::nullptr_t) { reset(nullptr); return *this; }
    ~Ref() { LifeToken::release(token_); }

    // The target, or nullptr when the handle is empty or its target is gone.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    T* rawUnchecked() const { return ptr_; }
    LifeToken* token() const { return token_; }

private:
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference(std::string("missing reference: ") + (ptr_ ? "target was destroyed" : "not set"));
        return *p;
    }
    void reset(T* target);

    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

// Targets provide their token through lifeToken(); a transform shares the
// token of the object that owns it.
template <class T>
void Ref<T>::reset(T* target) {
    LifeToken* tok = target ? target->lifeToken() : nullptr;
    LifeToken::acquire(tok);
    LifeToken::release(token_);
    ptr_ = target;
    token_ = tok;
}

}  // namespace platform
