// TestSeam: the process-wide slot through which a test stands in for one OS service (registry,
// library loader, clock, message box, shell open). Empty in the product, so every call goes to the
// platform backend.
//
// Callers: the seam functions of platform/os on any thread, the audio thread included (tickCountMs);
// get() is one lock-free load and never allocates. Tests fill and empty the slot on their own thread.
#pragma once

#include <atomic>

namespace tapestrine::os {

template <typename Service>
class TestSeam {
public:
    // Acquire pairs with the release in set(), so a caller that sees the stand-in also sees it built.
    Service* get() const noexcept { return slot_.load(std::memory_order_acquire); }
    void set(Service* service) noexcept { slot_.store(service, std::memory_order_release); }

private:
    std::atomic<Service*> slot_{nullptr};
};

}  // namespace tapestrine::os
