// The lock-step audio thread (see lockstep_audio.h).
#include "tests/support/lockstep_audio.h"

LockStepAudio::LockStepAudio(uint32_t startTick) : now_(startTick) {
    thread_ = std::thread([this] { loop(); });
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits until the thread has stored its id, so tickCountMs can tell the audio thread's reads
    // apart before any job runs.
    changed_.wait(lock, [this] { return audioId_ != std::thread::id(); });
}

LockStepAudio::~LockStepAudio() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that loop's wait cannot miss it between its check and its sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool LockStepAudio::run(const std::function<void()>& job, int turnAtRead, const std::function<void()>& turn) {
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    // Without a turn function the count becomes 0, so no read ever stops.
    turnAtRead_ = turn ? turnAtRead : 0;
    reads_ = 0;
    phase_ = Phase::kJob;
    changed_.notify_all();
    bool turnTaken = false;
    for (;;) {
        // Each kTurn means the audio thread is parked in tickCountMs, and it stays there until
        // this loop sets kJob again.
        changed_.wait(lock, [this] { return phase_ == Phase::kTurn || phase_ == Phase::kDone; });
        if (phase_ == Phase::kDone) break;
        lock.unlock();
        turn();
        turnTaken = true;
        lock.lock();
        phase_ = Phase::kJob;
        changed_.notify_all();
    }
    phase_ = Phase::kWaiting;
    job_ = nullptr;
    return turnTaken;
}

uint32_t LockStepAudio::tickCountMs() noexcept {
    // Only reads on the audio thread count, and only the n-th one stops; the atomic now_ is read
    // without the lock.
    if (std::this_thread::get_id() == audioId_ && turnAtRead_ > 0 && ++reads_ == turnAtRead_) {
        std::unique_lock<std::mutex> lock(mutex_);
        phase_ = Phase::kTurn;
        changed_.notify_all();
        changed_.wait(lock, [this] { return phase_ == Phase::kJob; });
    }
    return now_.load();
}

void LockStepAudio::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    audioId_ = std::this_thread::get_id();
    changed_.notify_all();
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || phase_ == Phase::kJob; });
        if (stopping_) return;
        // The function lives in run's caller, and run does not return before kDone.
        const std::function<void()>& job = *job_;
        lock.unlock();
        job();
        lock.lock();
        phase_ = Phase::kDone;
        changed_.notify_all();
    }
}
