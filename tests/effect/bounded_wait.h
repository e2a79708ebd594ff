// doneOrGivenUp: how a threaded test waits for another thread's progress without hanging for ever
// when a fault makes that thread wait for one the test keeps stopped. It yields until done() holds,
// and gives up (false) only after far longer than the work waited for takes on any machine, under a
// sanitizer too, so that the test decides from states, never from how long a step took: the caller
// then fails, releases what it stopped and joins.
//
// Test code only.
#pragma once

#include <chrono>
#include <thread>

#include "tests/audio_thread/sanitizer_build.h"

namespace effecttest {

inline constexpr std::chrono::seconds kGiveUpAfter{kSanitizedBuild ? 240 : 60};

template <typename Done>
bool doneOrGivenUp(Done&& done) {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace effecttest
