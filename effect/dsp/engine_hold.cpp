// The hand-over of the engine between the audio thread and the other threads (see engine_hold.h).
#include "effect/dsp/engine_hold.h"

#include <cstring>
#include <thread>

#include "platform/os/clock.h"

namespace tapestrine::dsp {
namespace {

// Polls that only yield before the wait starts to sleep: a block usually ends within them.
constexpr int kYieldingPolls = 64;
constexpr std::chrono::microseconds kPollSleep{200};

}  // namespace

uint32_t blockStallLimitMs(int32_t blockSize, float sampleRate) noexcept {
    constexpr double kBlockPeriods = 4.0;
    constexpr double kFloorMs = 50.0;
    const double ceilingMs = double(kBlockWaitLimit.count());
    if (blockSize <= 0 || !(sampleRate > 0.0f)) return uint32_t(ceilingMs);
    const double ms = kBlockPeriods * 1000.0 * double(blockSize) / double(sampleRate);
    return uint32_t(ms < kFloorMs ? kFloorMs : (ms > ceilingMs ? ceilingMs : ms));
}

bool enterBlock(EngineState& s) noexcept {
    s.processingStarted.store(1, std::memory_order_relaxed);
    if (!enterEvents(s)) return false;
    s.blockStart.store((uint64_t(os::coarseTickCountMs()) << 32) | kBlocksRunning, std::memory_order_release);
    return true;
}

bool blocksTakeChanges(EngineState& s) noexcept {
    uint64_t start = s.blockStart.load(std::memory_order_acquire);
    for (;;) {
        if ((start & kBlocksRunning) == 0) return false;
        // The tick is read after the stamp, from the same clock, so it is never earlier than the stamp.
        const uint32_t since = os::ticksSince(os::coarseTickCountMs(), uint32_t(start >> 32));
        if (since < s.stallLimitMs.load(std::memory_order_relaxed)) return true;
        // A block that starts meanwhile stamps the word anew: then it is looked at again.
        if (s.blockStart.compare_exchange_weak(start, start & ~kBlocksRunning, std::memory_order_acq_rel,
                                               std::memory_order_acquire))
            return false;
    }
}

bool enterEvents(EngineState& s) noexcept {
    s.processingBusy.store(1, std::memory_order_seq_cst);
    return s.engineHeld.load(std::memory_order_seq_cst) == 0;
}

void leaveBlock(EngineState& s) noexcept {
    s.processingBusy.store(0, std::memory_order_release);
}

void passInputThrough(const BlockIo& io) noexcept {
    if (io.frames <= 0) return;
    const size_t bytes = static_cast<size_t>(io.frames) * sizeof(float);
    // memmove: the host may process in place.
    std::memmove(io.outLeft, io.inLeft, bytes);
    std::memmove(io.outRight, io.inRight, bytes);
}

bool holdProcessing(EngineState& s, std::chrono::milliseconds limit) noexcept {
    s.engineHeld.store(1, std::memory_order_seq_cst);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int poll = 0; s.processingBusy.load(std::memory_order_seq_cst) != 0; ++poll) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (poll < kYieldingPolls) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(kPollSleep);
        }
    }
    return true;
}

bool tryHoldProcessing(EngineState& s) noexcept {
    s.engineHeld.store(1, std::memory_order_seq_cst);
    if (s.processingBusy.load(std::memory_order_seq_cst) == 0) return true;
    s.engineHeld.store(0, std::memory_order_release);
    return false;
}

void releaseProcessing(EngineState& s) noexcept {
    s.engineHeld.store(0, std::memory_order_release);
}

}  // namespace tapestrine::dsp
