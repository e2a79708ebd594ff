// The bridge's reference-counted JUCE runtime and its own message thread.
#include "aax/framework_runtime.h"

#include <juce_events/juce_events.h>

#include <future>
#include <mutex>
#include <thread>

namespace tapestrine::bridge {

namespace {
struct Runtime {
    std::mutex mutex;
    int holders = 0;
    bool ownsMessageThread = false;
    std::thread messageThread;
};

Runtime& runtime() {
    static Runtime r;
    return r;
}
}  // namespace

FrameworkScope::FrameworkScope() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.holders++ > 0) return;
    r.ownsMessageThread = juce::MessageManager::getInstanceWithoutCreating() == nullptr;
    if (!r.ownsMessageThread) return;
    std::promise<void> started;
    r.messageThread = std::thread([&started] {
        juce::initialiseJuce_GUI();
        juce::MessageManager* manager = juce::MessageManager::getInstance();
        manager->setCurrentThreadAsMessageThread();
        started.set_value();
        manager->runDispatchLoop();
    });
    started.get_future().wait();
}

FrameworkScope::~FrameworkScope() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (--r.holders > 0 || !r.ownsMessageThread) return;
    juce::MessageManager::getInstance()->stopDispatchLoop();
    r.messageThread.join();
    juce::shutdownJuce_GUI();
    r.ownsMessageThread = false;
}

int FrameworkScope::holders() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.holders;
}

}  // namespace tapestrine::bridge
