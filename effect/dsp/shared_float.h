// SharedFloat: a float that one thread writes and another reads while both run, such as a working
// value that the parameter rules store and the end of an audio block copies for the host.
//
// A relaxed atomic with the conversions of a plain float, so it reads and assigns like one. Any
// thread; lock-free on every target of this project (checked below), noexcept, never allocates.
// Ordering between threads comes from the flags that hand the values over, not from these.
#pragma once

#include <atomic>
#include <cstdint>

namespace tapestrine::dsp {

// Shared<T> is the same for the engine's whole-number bookkeeping (int32_t).
template <typename T>
class Shared {
public:
    Shared() noexcept = default;
    constexpr Shared(T value) noexcept : value_(value) {}
    Shared(const Shared&) = delete;
    // Assigning one to another copies the value (two relaxed accesses, not one atomic step).
    Shared& operator=(const Shared& other) noexcept { return *this = T(other); }

    operator T() const noexcept { return value_.load(std::memory_order_relaxed); }
    Shared& operator=(T x) noexcept {
        value_.store(x, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<T> value_{T{}};
};

using SharedFloat = Shared<float>;
using SharedInt32 = Shared<int32_t>;

static_assert(std::atomic<float>::is_always_lock_free, "a float is handed over without a lock");
static_assert(std::atomic<int32_t>::is_always_lock_free, "a whole number is handed over without a lock");

}  // namespace tapestrine::dsp
