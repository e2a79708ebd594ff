// CheckSeams: what a seeded random check keeps between its runs: a registry and a clock of its own,
// installed while no run is going (each run installs its own), and the factory programs' loads, whose
// program choices pause on this clock and not on a run's. Freed large blocks (the effects' delay
// lines, the windows' images) stay in the heap for the next run instead of being mapped afresh, page
// by page, every time.
//
// Test code only; it allocates.
#pragma once

#include <malloc.h>

#include <memory>

#include "platform/os/clock.h"
#include "platform/os/registry.h"
#include "platform/os/registry_memory_store.h"
#include "tests/effect/program_loads.h"
#include "tests/support/recording_host.h"

class CheckSeams {
public:
    CheckSeams() {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 1024 << 20);
        install();
        programs = std::make_unique<ProgramSource>(host);
    }
    ~CheckSeams() {
        programs.reset();
        tapestrine::os::setClockForTesting(nullptr);
        tapestrine::os::setRegistryForTesting(nullptr);
    }
    CheckSeams(const CheckSeams&) = delete;
    CheckSeams& operator=(const CheckSeams&) = delete;

    // After a run, which leaves the seams at nullptr.
    void install() {
        tapestrine::os::setRegistryForTesting(&registry);
        tapestrine::os::setClockForTesting(&clock);
    }

    ProgramSource& source() { return *programs; }

private:
    tapestrine::os::MemoryRegistryStore registry;
    tapestrine::os::ManualClock clock{1000};
    RecordingHost host;
    std::unique_ptr<ProgramSource> programs;
};
