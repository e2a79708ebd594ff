// Keeps JUCE's runtime (message manager, timer thread) alive while anything of the bridge needs
// it: each parameters object for its whole life, and the description entry for its call.
//
// When the host process already runs a JUCE message manager, the bridge uses it. Otherwise the
// first holder starts one for the library on a message thread of its own, which then runs every
// processor's 100 ms timer; the last holder stops it and shuts JUCE down again.
// Callers: the host's threads that create and release instances or describe the plug-in; never
// the audio thread. Starting and stopping allocate and wait for the message thread, each at most
// kMessageThreadPatience: a thread that has not answered or ended by then is reported on standard
// error and left behind (the bridge then runs without its timers), so the host is never held.
#pragma once

#include <chrono>

namespace juce {
class MessageManager;
}

namespace tapestrine::bridge {

inline constexpr std::chrono::seconds kMessageThreadPatience{5};

class FrameworkScope {
public:
    FrameworkScope();
    ~FrameworkScope();
    FrameworkScope(const FrameworkScope&) = delete;
    FrameworkScope& operator=(const FrameworkScope&) = delete;

    // True while a holder lives or a message thread left behind still runs the library's code
    // (for ACFCanUnloadNow and tests).
    static bool inUse();
};

// Test seam: runs on the bridge's own message thread in place of JUCE's dispatch loop, so that a
// test can stand in for a loop that never answers or never ends.
class MessageLoop {
public:
    virtual ~MessageLoop() = default;
    virtual void run(juce::MessageManager& manager) = 0;
};

// nullptr restores JUCE's loop; a thread started from then on runs the given one. The caller keeps
// ownership.
void setMessageLoopForTesting(MessageLoop* loop);

}  // namespace tapestrine::bridge
