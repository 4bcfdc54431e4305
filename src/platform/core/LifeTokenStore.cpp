/*
 * Hands out counted tokens, from the free list first and then from the newest block, and takes
 * them back through the block each belongs to. A block's in-use count decides whether the store's
 * destructor or the last giveBack() deletes it.
 */
#include "platform/core/LifeTokenStore.h"

namespace platform {

void LifeToken::giveBack(LifeToken* t) { t->block->giveBack(t); }

void LifeTokenBlock::giveBack(LifeToken* token) {
    --inUse_;
    if (!store_) {
        if (inUse_ == 0) delete this;
    } else if (store_->reusing_) {
        store_->free_.push_back(token);
    }
}

LifeTokenStore::~LifeTokenStore() {
    for (LifeTokenBlock* b : blocks_) {
        if (b->inUse_ == 0)
            delete b;
        else
            b->store_ = nullptr;  // its last holder frees it
    }
}

LifeToken* LifeTokenStore::make() {
    LifeToken* t = nullptr;
    if (!free_.empty()) {
        t = free_.back();
        free_.pop_back();
    } else {
        // The count starts at kTokens, so the first call opens a block before blocks_.back() is
        // read.
        if (usedInLastBlock_ == LifeTokenBlock::kTokens) {
            blocks_.push_back(new LifeTokenBlock(this));
            usedInLastBlock_ = 0;
        }
        t = &blocks_.back()->tokens_[usedInLastBlock_++];
        t->block = blocks_.back();
    }
    ++t->block->inUse_;
    t->alive = true;
    t->refs = 1;
    return t;
}

}  // namespace platform
