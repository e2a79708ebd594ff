// The real-time tests' thread helpers (see real_time_threads.h).
#include "tests/audio_thread/real_time_threads.h"

#include <cstring>
#include <string>

namespace tapestrine::test {

namespace {

// The audio thread's priority sits this far above SCHED_FIFO's lowest level.
constexpr int kAudioPriorityAboveMinimum = 10;

}  // namespace

int audioPriority() {
    return sched_get_priority_min(SCHED_FIFO) + kAudioPriorityAboveMinimum;
}

// Returns pthread_setschedparam's error number: 0 when the calling thread now runs SCHED_FIFO at
// audioPriority(), which callers pass to strerror otherwise.
int raiseToAudioPriority() noexcept {
    sched_param param{};
    param.sched_priority = audioPriority();
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

int realTimeRefusal() {
    int refusal = 0;
    // A thread of its own, so the priority ends with it.
    std::thread probe([&] { refusal = raiseToAudioPriority(); });
    probe.join();
    return refusal;
}

// An empty string means the case can run; cores is filled only after real-time priority was
// granted.
std::string whyRealTimeCannotRun(int count, cpu_set_t& cores) {
    if (const int refusal = realTimeRefusal(); refusal != 0)
        return std::string("SCHED_FIFO refused: ") + std::strerror(refusal);
    int found = 0;
    cores = firstProcessors(count, found);
    if (found < count)
        return "this process may run on " + std::to_string(found) + " processors, the case needs " +
               std::to_string(count);
    return {};
}

// Chooses the lowest-numbered count processors this process may use; found is fewer than count
// when the affinity holds fewer, and zero with an empty set when it cannot be read.
cpu_set_t firstProcessors(int count, int& found) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    found = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return chosen;
    for (int cpu = 0; cpu < CPU_SETSIZE && found < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++found;
        }
    return chosen;
}

StallGuard::StallGuard() {
    thread_.start([this] { guard(); });
}

void StallGuard::enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Must run on the audio thread itself, since guard() demotes whichever thread entered.
    audio_ = pthread_self();
    inside_ = true;
}

void StallGuard::leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    inside_ = false;
}

void StallGuard::guard() {
    int seen = -1;
    auto since = std::chrono::steady_clock::now();
    // Polls every 100 ms until stopped; seen starts at -1, so the first poll always restarts the
    // stall clock, as does any change in the block count.
    while (!thread_.waitFor(std::chrono::milliseconds(100))) {
        const int now = blocks_.load();
        if (now != seen) {
            seen = now;
            since = std::chrono::steady_clock::now();
            continue;
        }
        // Demotes at most once, only after kStallLimit with no new block and only between enter
        // and leave.
        if (std::chrono::steady_clock::now() - since < kStallLimit || demoted_.load()) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!inside_) continue;
        sched_param normal{};
        pthread_setschedparam(audio_, SCHED_OTHER, &normal);
        demoted_ = true;
    }
}

}  // namespace tapestrine::test
