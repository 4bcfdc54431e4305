// SlottedList: members in the order they joined, each of which remembers
// its slot, so one leaves in O(1) by leaving a hole. The scene's objects by
// name and by tag and its components by type are kept in these.
//
// Members mostly leave in the order they came: a scene is torn down in the
// order it was made, and spawned enemies die oldest first. So the holes at
// the front are passed by a head that moves over them, and their places are
// given back only when an append would otherwise grow the storage. Tearing
// a list down then moves no member and reads no hole twice. The newest
// member leaving gives its place back at once, with the holes before it.
// Holes further back are closed once they are half of what lies behind the
// head, and the members that move learn their new slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

template <class T>
class SlottedList {
public:
    static constexpr size_t kNoSlot = SIZE_MAX;

    // Appends `member` and answers its slot.
    size_t add(T* member) {
        if (head_ > 0 && items_.size() == items_.capacity() && head_ * 2 >= items_.size()) giveBackFront();
        items_.push_back(member);
        return dropped_ + items_.size() - 1;
    }

    // Takes `member` out of `slot`; false when the slot does not hold it.
    // `relabel(member, slot)` tells each member that moves its new slot.
    template <class Relabel>
    bool remove(size_t slot, const T* member, Relabel&& relabel) {
        if (slot == kNoSlot || slot < dropped_ || slot - dropped_ >= items_.size()) return false;
        const size_t at = slot - dropped_;
        if (items_[at] != member) return false;
        items_[at] = nullptr;
        if (at == head_) {
            while (++head_ < items_.size() && !items_[head_]) --holes_;
        } else if (at + 1 == items_.size()) {
            // The newest leaves (an object retagged as soon as it joined, a
            // spawn gone at once): its place and the holes before it go back.
            items_.pop_back();
            while (!items_.back()) {
                items_.pop_back();
                --holes_;
            }
        } else {
            ++holes_;
        }
        if (head_ == items_.size()) {
            // Nobody holds a slot in it: it starts over.
            items_.clear();
            head_ = holes_ = dropped_ = 0;
        } else if (holes_ * 2 >= items_.size() - head_) {
            closeHoles(relabel);
        }
        return true;
    }

    // The members in the order they joined, with holes (null) among them;
    // the first, if any, is a member.
    std::span<T* const> items() const { return {items_.data() + head_, items_.size() - head_}; }
    size_t size() const { return items_.size() - head_ - holes_; }
    bool empty() const { return items_.empty(); }
    // The places it holds, holes and the front not given back included.
    size_t places() const { return items_.size(); }

private:
    void giveBackFront() {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
        dropped_ += head_;
        head_ = 0;
    }

    template <class Relabel>
    void closeHoles(Relabel& relabel) {
        size_t w = head_;
        for (size_t r = head_; r < items_.size(); ++r) {
            T* x = items_[r];
            if (!x) continue;
            if (r != w) relabel(*x, dropped_ + w);
            items_[w++] = x;
        }
        items_.resize(w);
        holes_ = 0;
    }

    std::vector<T*> items_;
    size_t head_ = 0;     // the places before it are holes not given back yet
    size_t holes_ = 0;    // holes behind the head
    size_t dropped_ = 0;  // places given back from the front: a slot counts them
};

}  // namespace platform
