// ScopedBackend: installs a test's backend into one of the toolkit's seams (file dialog, menu
// pop-up) for its own lifetime and gives the seam back to the platform afterwards.
//
// Callers: tests, on the thread that runs the code under test.
#pragma once

namespace tapestrine::gui {

template <typename Backend, void (*Install)(Backend*)>
class ScopedBackend {
public:
    explicit ScopedBackend(Backend& backend) { Install(&backend); }
    ~ScopedBackend() { Install(nullptr); }
    ScopedBackend(const ScopedBackend&) = delete;
    ScopedBackend& operator=(const ScopedBackend&) = delete;
};

}  // namespace tapestrine::gui
