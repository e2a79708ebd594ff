// Millisecond tick count and sleeping.
//
// tickCountMs: like GetTickCount, a 32-bit count that wraps after about 49.7 days; compare stamps
// only through ticksSince/ticksElapsedMoreThan so the wrap does no harm. Cheap and lock-free (on
// Linux a vDSO clock read), so the audio thread may stamp MIDI events with it.
// sleepMs: GUI or worker threads only.
// Tests install a clock that they advance by hand (ManualClock below); sleeping then advances it
// instead of waiting.
#pragma once

#include <atomic>
#include <cstdint>

namespace tapestrine::os {

uint32_t tickCountMs() noexcept;
// The same count as of the system's last timer tick (a few ms behind at most; GetTickCount itself on
// Windows), read without the hardware clock: a few nanoseconds, never a system call. For what the
// audio thread stamps at every block start and what is compared with it. A test's clock answers it
// with its tickCountMs.
uint32_t coarseTickCountMs() noexcept;
void sleepMs(uint32_t ms);

// Unsigned 32-bit difference: correct across the wrap as long as less than 49.7 days passed.
inline uint32_t ticksSince(uint32_t now, uint32_t stamp) noexcept {
    return now - stamp;
}
inline bool ticksElapsedMoreThan(uint32_t now, uint32_t stamp, uint32_t ms) noexcept {
    return ticksSince(now, stamp) > ms;
}

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t tickCountMs() noexcept = 0;
    virtual void sleepMs(uint32_t ms) = 0;
};

// A clock that moves only when told to; sleepMs advances it at once. Atomic: every block start
// reads it on the audio thread while a test's thread moves it.
class ManualClock final : public ClockSource {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t tickCountMs() noexcept override { return now_.load(); }
    void sleepMs(uint32_t ms) override { now_.fetch_add(ms); }
    void advance(uint32_t ms) { now_.fetch_add(ms); }
    void set(uint32_t now) { now_.store(now); }

private:
    std::atomic<uint32_t> now_;
};

// nullptr restores the system clock. The caller keeps ownership.
void setClockForTesting(ClockSource* clock);

}  // namespace tapestrine::os
