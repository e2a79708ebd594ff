// SharedFloat: a float that one thread writes and another reads while both run, such as a working
// value that the parameter rules store and the end of an audio block copies for the host.
//
// A relaxed atomic with the conversions of a plain float, so it reads and assigns like one. Any
// thread; lock-free on every target of this project (checked below), noexcept, never allocates.
// Ordering between threads comes from the flags that hand the values over, not from these.
#pragma once

#include <atomic>

namespace tapestrine::dsp {

class SharedFloat {
public:
    SharedFloat() noexcept = default;
    SharedFloat(const SharedFloat&) = delete;
    SharedFloat& operator=(const SharedFloat&) = delete;

    operator float() const noexcept { return value_.load(std::memory_order_relaxed); }
    SharedFloat& operator=(float x) noexcept {
        value_.store(x, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<float> value_{0.0f};
};

static_assert(std::atomic<float>::is_always_lock_free, "a float is handed over without a lock");

}  // namespace tapestrine::dsp
