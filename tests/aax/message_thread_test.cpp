// The bridge's own JUCE message thread when JUCE's queue fails it: a loop that never answers (as
// when JUCE's hidden message window cannot be created) and one that does not end when told. The
// host's thread comes back on its own while the loop still holds the message thread (how long it
// was held is printed, not checked), the failure and its bound are said on standard error, the
// library is not to be unloaded while the thread runs, and it starts afresh once the thread ends.
// No JUCE runtime of the test's own here: the bridge starts its message thread itself.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "aax/framework_runtime.h"

namespace tapestrine::bridge {
namespace {

using Clock = std::chrono::steady_clock;

// Holds the message thread until the test lets it go; after JUCE's own loop when dispatchFirst.
class HeldLoop : public MessageLoop {
public:
    explicit HeldLoop(bool dispatchFirst) : dispatchFirst_(dispatchFirst) {}
    void run(juce::MessageManager& manager) override {
        if (dispatchFirst_) manager.runDispatchLoop();
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return free_; });
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            free_ = true;
        }
        released_.notify_all();
    }

private:
    const bool dispatchFirst_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
};

// Waits for what must come, however slow the machine.
void waitFor(bool (*done)()) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(BridgeMessageThread, AFailingLoopGivesTheHostBackOnItsOwnAndIsReported) {
    const struct {
        const char* name;
        bool dispatches;
        const char* report;
    } cases[] = {
        {"never answers", false, "message thread did not answer within"},
        {"never ends", true, "message thread did not stop within"},
    };
    for (const auto& c : cases) {
        HeldLoop loop(c.dispatches);
        setMessageLoopForTesting(&loop);
        ::testing::internal::CaptureStderr();
        const auto start = Clock::now();
        { const FrameworkScope scope; }
        const auto held = Clock::now() - start;
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The loop holds its thread until it is released below: the host's thread came back on its
        // own, having given up at the bound it names. How long that took is a figure, not a check.
        std::printf("%s: the host's thread was held %.2f s\n", c.name, std::chrono::duration<double>(held).count());
        EXPECT_NE(said.find(c.report), std::string::npos) << c.name << ": " << said;
        const std::string bound = "within " + std::to_string(kMessageThreadPatience.count()) + " s";
        EXPECT_NE(said.find(bound), std::string::npos) << c.name << ": " << said;
        EXPECT_TRUE(FrameworkScope::inUse()) << c.name << ": the thread left behind still runs";

        loop.release();
        waitFor([] { return !FrameworkScope::inUse(); });
        setMessageLoopForTesting(nullptr);
    }

    // JUCE's own loop after both: a fresh thread that runs what is posted to it and stops quietly.
    ::testing::internal::CaptureStderr();
    {
        const FrameworkScope scope;
        static std::atomic<bool> ran{false};
        juce::MessageManager::callAsync([] { ran = true; });
        waitFor([] { return ran.load(); });
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(FrameworkScope::inUse());
}

}  // namespace
}  // namespace tapestrine::bridge
