// A watch on one thread for what an audio thread must never do: allocate or free heap memory, take
// a lock, or call the operating system.
//
// This test executable replaces the global operator new and delete (allocation_hooks.cpp). Where no
// sanitizer owns them it also puts itself in front of the C allocator and the pthread lock calls,
// and where the kernel allows a seccomp filter, every system call of the watched thread is trapped,
// counted and then carried out (syscall_trap.cpp). Because the executable exports these symbols, a
// plug-in library loaded later binds to them too. Only the thread inside watchThread() counts.
//
// Test-only. The hooks allocate nothing of their own; watchThread() starts one thread.
#pragma once

#include <functional>
#include <string>

namespace tapestrine::test {

struct ThreadActivity {
    int allocations = 0;  // operator new, and malloc and its kin where watched
    int frees = 0;
    int locks = 0;
    int syscalls = 0;
    long firstSyscall = -1;  // the number of the first system call seen, or -1
    // Which of the watches were in force (operator new and delete always are).
    bool cAllocatorWatched = false;
    bool locksWatched = false;
    bool syscallsWatched = false;

    bool clean() const { return allocations == 0 && frees == 0 && locks == 0 && syscalls == 0; }
    // "allocations 0, frees 0, locks 0, system calls 0 (watched: new/delete, malloc, locks, syscalls)"
    std::string describe() const;
};

// Runs work on a new thread that is watched from work's first statement to its last; returns what
// the thread did in between. One watch at a time.
ThreadActivity watchThread(const std::function<void()>& work);

namespace detail {

// The hooks' side: the calling thread counts only while watched.
extern thread_local bool tWatched;
void countAllocation() noexcept;
void countFree() noexcept;
void countLock() noexcept;
void countSyscall(long number) noexcept;

// From the hook files: whether their watch is compiled in, and the per-thread system call trap
// (true when this thread's calls are now trapped).
bool cAllocatorHooked() noexcept;
bool locksHooked() noexcept;
bool trapSystemCalls() noexcept;

}  // namespace detail
}  // namespace tapestrine::test
