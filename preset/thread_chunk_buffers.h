// ThreadChunkBuffers: the host chunk's buffers, one per calling thread. A host reads the chunk
// through the pointer getChunk hands out, after the call; a save on one thread must not be
// overwritten by a save on another, so each thread gets a buffer of its own, which stays as it is
// until that thread asks again.
//
// Callers: getChunk only, under the preset system's program lock (so one caller at a time). The
// constructor allocates the first buffer; a thread that has none yet gets one allocated (host or
// GUI threads only, never the audio thread). At most kMaxThreads buffers are kept: beyond that the
// thread that saved longest ago gives its buffer up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace tapestrine {

class ThreadChunkBuffers {
public:
    static constexpr size_t kMaxThreads = 8;

    // Allocates the first buffer (no buffer when that fails: bufferForThisThread tries again).
    explicit ThreadChunkBuffers(size_t capacity);

    // The calling thread's buffer of capacity() bytes, or null when it cannot be allocated.
    uint8_t* bufferForThisThread();
    size_t capacity() const noexcept { return capacity_; }

private:
    struct Slot {
        std::unique_ptr<uint8_t[]> bytes;
        std::thread::id owner;  // none while the slot is unclaimed
        uint64_t lastUse = 0;
    };
    Slot& slotForThisThread();

    size_t capacity_;
    std::array<Slot, kMaxThreads> slots_;
    uint64_t uses_ = 0;
};

}  // namespace tapestrine
