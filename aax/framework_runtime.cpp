// The bridge's reference-counted JUCE runtime and its own message thread.
#include "aax/framework_runtime.h"

#include <juce_events/juce_events.h>

#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/os/debug_trace.h"
#include "platform/os/test_seam.h"

namespace tapestrine::bridge {

namespace {
os::TestSeam<MessageLoop> testLoop;

struct Runtime {
    std::mutex mutex;
    int holders = 0;
    bool ownsMessageThread = false;
    std::thread messageThread;
    std::future<void> finished;  // of the library's message thread, running or left behind
};

Runtime& runtime() {
    static Runtime r;
    return r;
}

// What the host's thread and the message thread share: either may be gone before the other.
struct Handshake {
    std::promise<void> initialised;
    std::promise<void> answered;
    std::promise<void> finished;
};

void runMessageThread(const std::shared_ptr<Handshake>& handshake, MessageLoop* standIn) {
    juce::initialiseJuce_GUI();
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    manager->setCurrentThreadAsMessageThread();
    handshake->initialised.set_value();
    if (standIn)
        standIn->run(*manager);
    else
        manager->runDispatchLoop();
    handshake->finished.set_value();
}

bool ready(const std::future<void>& future) {
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Started means a message posted from this thread was dispatched there: JUCE's queue can fail to
// reach its thread (its hidden message window cannot always be created under Wine), and a loop
// that hears nothing would never hear the request to stop either.
bool startMessageThread(Runtime& r) {
    auto handshake = std::make_shared<Handshake>();
    std::future<void> initialised = handshake->initialised.get_future();
    std::future<void> answered = handshake->answered.get_future();
    r.finished = handshake->finished.get_future();
    r.messageThread = std::thread(runMessageThread, handshake, testLoop.get());
    const auto deadline = std::chrono::steady_clock::now() + kMessageThreadPatience;
    if (initialised.wait_until(deadline) == std::future_status::ready) {
        juce::MessageManager::callAsync([handshake] { handshake->answered.set_value(); });
        if (answered.wait_until(deadline) == std::future_status::ready) return true;
        juce::MessageManager::getInstance()->stopDispatchLoop();  // in case it answers late
    }
    r.messageThread.detach();
    os::debugTrace("VEK 417 Tapestrine AAX: JUCE's message thread did not answer within %d s; running without it",
                   int(kMessageThreadPatience.count()));
    return false;
}

void stopMessageThread(Runtime& r) {
    juce::MessageManager::getInstance()->stopDispatchLoop();
    if (r.finished.wait_for(kMessageThreadPatience) != std::future_status::ready) {
        r.messageThread.detach();
        os::debugTrace("VEK 417 Tapestrine AAX: JUCE's message thread did not stop within %d s; left running",
                       int(kMessageThreadPatience.count()));
        return;
    }
    r.messageThread.join();
    r.finished = {};
    juce::shutdownJuce_GUI();
}
}  // namespace

FrameworkScope::FrameworkScope() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.holders++ > 0) return;
    // A thread left behind that has ended since: its JUCE goes, so that this start is a fresh one.
    if (ready(r.finished)) {
        r.finished = {};
        juce::shutdownJuce_GUI();
    }
    r.ownsMessageThread = juce::MessageManager::getInstanceWithoutCreating() == nullptr && startMessageThread(r);
}

FrameworkScope::~FrameworkScope() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (--r.holders > 0 || !r.ownsMessageThread) return;
    stopMessageThread(r);
    r.ownsMessageThread = false;
}

bool FrameworkScope::inUse() {
    Runtime& r = runtime();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.holders > 0 || (r.finished.valid() && !ready(r.finished));
}

void setMessageLoopForTesting(MessageLoop* loop) {
    testLoop.set(loop);
}

}  // namespace tapestrine::bridge
