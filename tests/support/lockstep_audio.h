// LockStepAudio: a host's audio thread that takes turns with the test's thread, and the tick count
// both of them read. The test hands the audio thread one job at a time (blocks, a host's parameter
// set between blocks, MIDI events) and waits for it; meanwhile nothing else runs. A job may give the
// test's thread one turn in its middle: at its n-th read of the tick count (the editor stamps every
// call it posts from the audio thread, so a read falls just before each post a block start makes),
// the audio thread stops and the test's thread runs the turn, an editor idle say, then the job goes
// on. So the editor's idle can fall between a block's start, which applies the waiting changes and
// tells the editor, and the block's end, which publishes the values the editor reads, exactly where
// a seed puts it, as a real host's GUI thread may run it any time.
//
// The tick count moves only when told (advance, or a sleep of either thread). Install the object
// as the clock (tapestrine::os::setClockForTesting) for as long as it lives.
//
// Test code only; it allocates. run, advance and now belong to the test's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/os/clock.h"

class LockStepAudio final : public tapestrine::os::ClockSource {
public:
    explicit LockStepAudio(uint32_t startTick);
    ~LockStepAudio() override;
    LockStepAudio(const LockStepAudio&) = delete;
    LockStepAudio& operator=(const LockStepAudio&) = delete;

    // Runs job on the audio thread and returns once it has ended. With turnAtRead n > 0, the job's
    // n-th read of the tick count on the audio thread waits there while turn runs on this thread;
    // a job that reads fewer times gives no turn. True when the turn was taken.
    bool run(const std::function<void()>& job, int turnAtRead = 0, const std::function<void()>& turn = {});

    void advance(uint32_t ms) { now_.fetch_add(ms); }

    // ClockSource: the audio thread's reads count towards the turn.
    uint32_t tickCountMs() noexcept override;
    void sleepMs(uint32_t ms) override { advance(ms); }

private:
    enum class Phase { kWaiting, kJob, kTurn, kDone };
    void loop();

    std::atomic<uint32_t> now_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Phase phase_ = Phase::kWaiting;
    bool stopping_ = false;
    const std::function<void()>* job_ = nullptr;
    int turnAtRead_ = 0;
    int reads_ = 0;  // the audio thread's own count within the job
    std::thread::id audioId_;
    std::thread thread_;
};
