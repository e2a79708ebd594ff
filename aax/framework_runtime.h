// Keeps JUCE's runtime (message manager, timer thread) alive while anything of the bridge needs
// it: each parameters object for its whole life, and the description entry for its call.
//
// When the host process already runs a JUCE message manager, the bridge uses it. Otherwise the
// first holder starts one for the library on a message thread of its own, which then runs every
// processor's 100 ms timer; the last holder stops it and shuts JUCE down again.
// Callers: the host's threads that create and release instances or describe the plug-in; never
// the audio thread. Starting and stopping allocate and wait for the message thread.
#pragma once

namespace tapestrine::bridge {

class FrameworkScope {
public:
    FrameworkScope();
    ~FrameworkScope();
    FrameworkScope(const FrameworkScope&) = delete;
    FrameworkScope& operator=(const FrameworkScope&) = delete;

    // How many holders there are now (for ACFCanUnloadNow and tests).
    static int holders();
};

}  // namespace tapestrine::bridge
