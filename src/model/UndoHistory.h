#pragma once
// A bounded undo and redo history of change records. A record says what
// changed (never the whole chart); the owner reverts and applies it. Beyond
// the cap the oldest step goes, and so it does while what the steps hold
// apart from their records (heldBytesOf: the pictures crops replaced) is
// above the budget. bytesOf(const Step&) reports a record's own size, for
// the account of what the history holds.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace model {

template <class Step>
class UndoHistory {
public:
    using HeldBytesOf = size_t (*)(const Step&);
    explicit UndoHistory(size_t capacity = 200, size_t heldBudget = SIZE_MAX, HeldBytesOf heldBytesOf = nullptr)
        : capacity_(capacity), heldBudget_(heldBudget), heldBytesOf_(heldBytesOf) {}

    // A new change: the steps undone before it can no longer be redone.
    // Every step is applied then, so the oldest can go without a gap.
    void push(Step step) {
        steps_.erase(steps_.begin() + static_cast<ptrdiff_t>(done_), steps_.end());
        steps_.push_back(std::move(step));
        if (steps_.size() > capacity_) steps_.pop_front();
        while (!steps_.empty() && heldBytes() > heldBudget_) steps_.pop_front();
        done_ = steps_.size();
    }
    void clear() {
        steps_.clear();
        done_ = 0;
    }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The step to revert (undo) or to apply again (redo); null when there is
    // none. The history moves past it. A step may keep what its revert
    // swapped out (a crop keeps the other picture).
    Step* undo() { return canUndo() ? &steps_[--done_] : nullptr; }
    Step* redo() { return canRedo() ? &steps_[done_++] : nullptr; }

    size_t size() const { return steps_.size(); }
    // Counted anew: an undo or redo may swap what a step holds.
    size_t heldBytes() const {
        size_t total = 0;
        if (heldBytesOf_)
            for (const Step& s : steps_) total += heldBytesOf_(s);
        return total;
    }
    size_t byteCount() const {
        size_t total = sizeof(*this);
        for (const Step& s : steps_) total += bytesOf(s);
        return total;
    }

private:
    size_t capacity_;
    size_t heldBudget_;
    HeldBytesOf heldBytesOf_;
    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are applied
};

}  // namespace model
