// ThreadChunkBuffers (see thread_chunk_buffers.h).
#include "preset/thread_chunk_buffers.h"

#include <new>

namespace tapestrine {

ThreadChunkBuffers::ThreadChunkBuffers(size_t capacity) : capacity_(capacity) {
    slots_[0].bytes.reset(new (std::nothrow) uint8_t[capacity_]);
}

ThreadChunkBuffers::Slot& ThreadChunkBuffers::slotForThisThread() {
    const std::thread::id self = std::this_thread::get_id();
    Slot* unclaimed = nullptr;
    // Search order: the caller's own slot; then an unclaimed slot that already has a buffer; then
    // any unclaimed slot; last, the claimed slot used longest ago, whose buffer the caller takes
    // over and overwrites.
    Slot* oldest = &slots_[0];
    for (Slot& slot : slots_) {
        if (slot.owner == self) return slot;
        if (slot.owner == std::thread::id{}) {
            // An allocated buffer nobody claimed yet comes before an empty slot.
            if (!unclaimed || (!unclaimed->bytes && slot.bytes)) unclaimed = &slot;
        } else if (slot.lastUse < oldest->lastUse) {
            oldest = &slot;
        }
    }
    Slot& slot = unclaimed ? *unclaimed : *oldest;
    slot.owner = self;
    return slot;
}

uint8_t* ThreadChunkBuffers::bufferForThisThread() {
    Slot& slot = slotForThisThread();
    // The counter only orders uses. A null buffer, left by a failed allocation, is allocated again
    // on each call.
    slot.lastUse = ++uses_;
    if (!slot.bytes) slot.bytes.reset(new (std::nothrow) uint8_t[capacity_]);
    return slot.bytes.get();
}

}  // namespace tapestrine
