// BlockStartWatch: tells from the block-start count (effect/dsp/engine_hold.h) that the host has
// stopped calling process without suspending (a stopped transport, a track put to sleep): the
// count has stayed the same for the stall limit since a thread first saw it so. Changes left for
// the next block start would wait for ever then; the savers and readers that must show them use
// this to take processing as paused (effect/engine_gate.h).
//
// Any thread; lock-free, never waits, no allocation. Times are the platform's tick count
// (platform/os/clock.h), compared as unsigned differences. One member of the effect.
#pragma once

#include <atomic>
#include <cstdint>

namespace tapestrine::effect {

class BlockStartWatch {
public:
    // limitMs: dsp::blockStallLimitMs for the host's block size and rate.
    explicit BlockStartWatch(uint32_t limitMs) noexcept : limitMs_(limitMs) {}
    BlockStartWatch(const BlockStartWatch&) = delete;
    BlockStartWatch& operator=(const BlockStartWatch&) = delete;

    // The host's block size or rate changed.
    void setStallLimit(uint32_t ms) noexcept { limitMs_.store(ms, std::memory_order_relaxed); }
    uint32_t stallLimit() const noexcept { return limitMs_.load(std::memory_order_relaxed); }

    // True when `count` is the count first seen at least the stall limit before `now`. Otherwise,
    // when the count moved, notes `count` as first seen `now`, and answers false.
    bool stalled(uint32_t count, uint32_t now) noexcept {
        uint64_t seen = firstSeen_.load(std::memory_order_acquire);
        if (uint32_t(seen >> 32) != count) {
            // Another thread may note the same count at about the same time: either stamp will do.
            firstSeen_.compare_exchange_strong(seen, (uint64_t(count) << 32) | now, std::memory_order_acq_rel);
            return false;
        }
        return now - uint32_t(seen) >= stallLimit();
    }

private:
    // The count in the high half, the tick it was first seen at in the low half; no count yet at
    // first (the count reaches the start value only after 2^32 - 1 blocks).
    std::atomic<uint64_t> firstSeen_{uint64_t(UINT32_MAX) << 32};
    std::atomic<uint32_t> limitMs_;
};

}  // namespace tapestrine::effect
