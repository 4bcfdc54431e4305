// LifeTokenStore: the life tokens of one engine's scene objects.
//
// Why it exists: every object has a token that its handles share, and a
// token may outlive its object (a handle still asks whether it is alive).
// On the heap one by one, tokens cost an allocation each, lie scattered
// from their objects and go back one by one as a scene is torn down. Here
// they sit in blocks in the order they were made, and a token no handle
// holds any more serves the next object.
//
// What keeps it valid: a block lives as long as the store or, once the
// store is gone, as long as any of its tokens is still held (a handle in a
// static field may outlive the engine); the last token let go then frees it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class LifeTokenStore;

class LifeTokenBlock {
public:
    static constexpr size_t kTokens = 512;

private:
    friend class LifeTokenStore;
    friend struct LifeToken;
    explicit LifeTokenBlock(LifeTokenStore* store) : store_(store) {}
    void giveBack(LifeToken* token);

    LifeTokenStore* store_;  // null once the store is gone
    size_t inUse_ = 0;
    LifeToken tokens_[kTokens];
};

class LifeTokenStore {
public:
    LifeTokenStore() = default;
    LifeTokenStore(const LifeTokenStore&) = delete;
    LifeTokenStore& operator=(const LifeTokenStore&) = delete;
    ~LifeTokenStore();

    // A live token held once, as Handled expects.
    LifeToken* make();
    // Tokens let go from now on are not kept for reuse: the store is about
    // to go (its engine is tearing down), and listing the tokens of a whole
    // scene would only grow a list that dies with it.
    void stopReusing() { reusing_ = false; }

private:
    friend class LifeTokenBlock;
    std::vector<LifeTokenBlock*> blocks_;
    size_t usedInLastBlock_ = LifeTokenBlock::kTokens;
    std::vector<LifeToken*> free_;  // let go by every holder; the latest last
    bool reusing_ = true;
};

}  // namespace platform
