// What the real-time tests share about a host's threads: the audio thread's SCHED_FIFO priority and
// whether this machine grants it, the processors a case pins its threads to, threads that stop and
// are joined however a test ends, and a guard that ends the hang of a real-time thread waiting for a
// lower-priority one on its core.
//
// Test-only. Starting threads allocates; pinThisThread, raiseToAudioPriority and StallGuard::played
// make no allocation (the last no system call either), so a watched thread may call them outside its
// watched spans.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tapestrine::test {

// How long the audio thread may play no block before it goes on at normal priority (StallGuard): only a
// wait for a lower-priority thread on its core stops a real-time thread that long.
inline constexpr auto kStallLimit = std::chrono::seconds(10);

// The audio thread's SCHED_FIFO priority: a little above the minimum, as hosts run theirs.
int audioPriority();

// 0 where a thread of this process may run SCHED_FIFO at the audio priority, else the error number.
int realTimeRefusal();

// The calling thread at the audio priority: 0, or the error number.
int raiseToAudioPriority() noexcept;

// The first `count` processors this process may run on, or fewer where it may not run on that many.
cpu_set_t firstProcessors(int count, int& found);

// Why a case that runs an audio thread at real-time priority on `count` processors cannot run here
// (empty: it can), and the processors it runs on.
std::string whyRealTimeCannotRun(int count, cpu_set_t& cores);

// The calling thread on `cores` only.
inline bool pinThisThread(const cpu_set_t& cores) noexcept {
    return pthread_setaffinity_np(pthread_self(), sizeof cores, &cores) == 0;
}

// Threads that stop and are joined however the test ends, a failed assertion included.
class Joined {
public:
    ~Joined() { stop(); }
    void start(std::function<void()> work) { threads_.emplace_back(std::move(work)); }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }
    bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
    // Waits up to `time`; true once stopping.
    template <typename Duration>
    bool waitFor(Duration time) {
        std::unique_lock<std::mutex> lock(mutex_);
        return wake_.wait_for(lock, time, [this] { return stopping_.load(); });
    }

private:
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
};

// Bounds a run whose real-time thread waits for a lower-priority one on its core: after kStallLimit
// without a block played, that thread goes on at normal priority (and the run ends, slowly). It only
// ends a hang; what the plug-in did is judged by the watch and the reads.
class StallGuard {
public:
    StallGuard();

    // The audio thread, at real-time priority, unwatched: from enter() to leave() it may be demoted.
    void enter();
    void leave();
    void played() noexcept { blocks_.fetch_add(1, std::memory_order_relaxed); }

    int blocks() const noexcept { return blocks_.load(); }
    bool demoted() const noexcept { return demoted_.load(); }

private:
    void guard();

    std::mutex mutex_;
    pthread_t audio_{};
    bool inside_ = false;  // audio_ names a live thread at real-time priority
    std::atomic<int> blocks_{0};
    std::atomic<bool> demoted_{false};
    Joined thread_;  // last: stopped and joined before the members it reads go
};

}  // namespace tapestrine::test
