// The counters behind the thread watch (see thread_watch.h).
#include "tests/audio_thread/thread_watch.h"

#include <atomic>
#include <thread>

namespace tapestrine::test {
namespace detail {

// Set only on the thread watchThread starts, so the hooks on any other thread, the test's own
// included, read false and count nothing.
thread_local bool tWatched = false;

namespace {

// Shared by all threads and zeroed at each watch; relaxed adds are enough because they are read
// only after the watched thread is joined.
std::atomic<int> gAllocations{0};
std::atomic<int> gFrees{0};
std::atomic<int> gLocks{0};
std::atomic<int> gSyscalls{0};
std::atomic<long> gFirstSyscall{-1};

}  // namespace

void countAllocation() noexcept {
    if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

void countFree() noexcept {
    if (tWatched) gFrees.fetch_add(1, std::memory_order_relaxed);
}

void countLock() noexcept {
    if (tWatched) gLocks.fetch_add(1, std::memory_order_relaxed);
}

void countSyscall(long number) noexcept {
    if (!tWatched) return;
    long none = -1;
    // The exchange succeeds only while the value is still -1, so the first number stays: calls
    // numbered 39 then 1 leave 39 here and 2 in the count.
    gFirstSyscall.compare_exchange_strong(none, number, std::memory_order_relaxed);
    gSyscalls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace detail

std::string ThreadActivity::describe() const {
    std::string text = "allocations " + std::to_string(allocations) + ", frees " + std::to_string(frees) + ", locks " +
                       std::to_string(locks) + ", system calls " + std::to_string(syscalls);
    if (firstSyscall >= 0) text += " (first: number " + std::to_string(firstSyscall) + ")";
    text += "; watched: new/delete";
    if (cAllocatorWatched) text += ", malloc";
    if (locksWatched) text += ", locks";
    if (syscallsWatched) text += ", system calls";
    return text;
}

ThreadActivity watchThread(const std::function<void()>& work) {
    using namespace detail;
    gAllocations = 0;
    gFrees = 0;
    gLocks = 0;
    gSyscalls = 0;
    gFirstSyscall = -1;
    ThreadActivity activity;
    std::thread thread([&] {
        // The trap goes in before tWatched is set, so the calls that install it (sigaction, prctl,
        // seccomp) are not counted; the filter then stays on this thread until it ends.
        activity.syscallsWatched = trapSystemCalls();
        tWatched = true;
        work();
        tWatched = false;
    });
    // The join makes the thread's counts visible here and ends the lambda's use of activity, which
    // it holds by reference.
    thread.join();
    activity.allocations = gAllocations;
    activity.frees = gFrees;
    activity.locks = gLocks;
    activity.syscalls = gSyscalls;
    activity.firstSyscall = gFirstSyscall;
    activity.cAllocatorWatched = cAllocatorHooked();
    activity.locksWatched = locksHooked();
    return activity;
}

}  // namespace tapestrine::test
