#pragma once

#include <memory>

namespace Quillset {

// Working arrays reused across calls on one thread, so that short texts cost no allocations once
// the buffers have grown. A nested use on the same thread (a caller's shaper calling back into the
// library) gets fresh arrays of its own.
template <class Work>
class QuillScratch {
public:
    QuillScratch() {
        Slot& slot = This();
        if (!slot.busy) {
            slot.busy = true;
            work_ = &slot.work;
        } else {
            own_ = std::make_unique<Work>();
            work_ = own_.get();
        }
    }
    ~QuillScratch() {
        if (!own_) This().busy = false;
    }
    QuillScratch(const QuillScratch&) = delete;
    QuillScratch& operator=(const QuillScratch&) = delete;

    Work& operator*() { return *work_; }
    Work* operator->() { return work_; }

private:
    struct Slot {
        Work work;
        bool busy = false;
    };
    static Slot& This() {
        thread_local Slot slot;
        return slot;
    }
    Work* work_ = nullptr;
    std::unique_ptr<Work> own_;
};

}  // namespace Quillset
