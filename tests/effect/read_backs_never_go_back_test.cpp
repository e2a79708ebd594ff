// A read-back never goes back: once a thread has read a value a set made, no later read (its own or
// one it happens before) shows the value before that set, also while the set has not returned. Thread
// A sets AmtFBT1 from 25 % up to 75 % and is stopped (test seam) between the claim of its change's
// place and its journal entry written, where a host's thread may be preempted. Thread C reads AmtFBT1
// back; then thread B reads it (its look may seal A's entry), or sets AmtFBT2 and reads its own set
// back and AmtFBT1; then C reads AmtFBT1 again. C's and B's reads of AmtFBT1, in that order, never
// fall from 75 % to 25 %, and B reads its own set. Once A is released and has returned, every read
// shows 75 %, and still after the next block.
//
// Between two blocks and beside an audio thread, also with every copy kept for readers held by a
// reader stopped midway through folding onto it, and one more reader stopped on a copy on its own
// stack (as many readers at once do), so that C's first read folds onto one of its own stack too; once processing counts as paused and right after a resume (the pause made on the test
// clock). Each case decides from states: A stays stopped until released, and a read that waits for
// it is given up on after far longer than its work takes, and fails. Run under ThreadSanitizer (label
// "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/bounded_wait.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/seamed_effect.h"

namespace {

using effecttest::Processing;
using effecttest::SeamedEffect;

struct GoBackCase {
    const char* name;
    Processing processing;
    bool everyCopyHeld;  // more readers stopped midway than there are kept copies, before A sets
    bool bSets;          // B sets AmtFBT2 before it reads
};

constexpr float kBefore = 0.25f;
constexpr float kSetByA = 0.75f;
constexpr float kSetByB = 0.6f;
constexpr VstInt32 kIndexOfB = kAmtTap0 + 1;
// The stopped readers' own indices: pans and widths, which no rule of AmtFBT1 or AmtFBT2 touches.
constexpr VstInt32 kHoldersIndices[] = {kPanTap0 + 1, kPanTap0 + 2, kPanTap0 + 3,   kPanTap0 + 4,  kPanTap0 + 5,
                                        kPanTap0 + 6, kPanTap0 + 7, kWidthTap0 + 1, kWidthTap0 + 2};
static_assert(std::size(kHoldersIndices) == effecttest::ThreadStops::kMost, "one more than the kept copies");
constexpr float kHoldersValue = 0.3f;

// A host thread that makes the calls it is handed, one at a time: the same thread read after read.
class CallingThread {
public:
    CallingThread() : thread_([this] { serve(); }) {}
    ~CallingThread() {
        quit_.store(true);
        thread_.join();
    }
    CallingThread(const CallingThread&) = delete;
    CallingThread& operator=(const CallingThread&) = delete;

    // The call made there; false when it did not return within the give-up time (it waits for a
    // stopped thread, and returns once that is released).
    bool make(std::function<void()> call) {
        if (done_.load() != handed_.load()) return false;  // an earlier call never returned
        call_ = std::move(call);
        const int handed = handed_.fetch_add(1) + 1;
        return effecttest::doneOrGivenUp([&] { return done_.load() == handed; });
    }

private:
    void serve() {
        while (!quit_.load() || done_.load() != handed_.load()) {
            if (done_.load() == handed_.load()) {
                std::this_thread::yield();
                continue;
            }
            call_();
            done_.fetch_add(1);
        }
    }

    std::function<void()> call_;
    std::atomic<int> handed_{0}, done_{0};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

class ReadBacksNeverGoBack : public EffectTest {
protected:
    static constexpr float kRate = 44100.0f;
    static constexpr VstInt32 kBlock = 64;
    // Sets and looks a holder makes, beside an audio thread, before one needs its view worked out
    // (mostly the first).
    static constexpr int kAttempts = 20000;

    void open(Processing processing) {
        effect = new SeamedEffect(host.callback());
        setHostTempo(120.0, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        set(kAmtTap0, kBefore);
        processBlocks(4, kBlock);
        if (processing == Processing::kPaused) clock.now += tapestrine::dsp::blockStallLimitMs(kBlock, kRate) + 1;
        if (processing == Processing::kAfterResume) {
            dispatch(effMainsChanged, 0, 0);
            dispatch(effMainsChanged, 0, 1);
        }
    }

    SeamedEffect& seamed() { return *static_cast<SeamedEffect*>(effect); }

    // A holder: sets its index and reads it back until its look stops midway through its own copy.
    void holdACopy(VstInt32 index, int stopsBefore) {
        effecttest::ThreadStops& stops = seamed().folding;
        stops.arm(std::this_thread::get_id());
        for (int attempt = 0; stops.reached() == stopsBefore && attempt < kAttempts; ++attempt) {
            set(index, kHoldersValue);
            hostValue(index);
        }
    }

    void run(const GoBackCase& c) {
        open(c.processing);
        std::optional<AudioThread> audio;
        if (c.processing == Processing::kAudioThread) audio.emplace(effect->getAeffect(), kBlock);

        // The holders, each stopped (or done, where its reads need no copy of their own) before the next
        // starts. The reads below must hold whatever the holders do.
        std::vector<std::thread> holders;
        std::atomic<int> holdersDone{0};
        for (int i = 0; c.everyCopyHeld && i < int(std::size(kHoldersIndices)); ++i) {
            const int before = seamed().folding.reached();
            holders.emplace_back([&, i, before] {
                holdACopy(kHoldersIndices[i], before);
                holdersDone.fetch_add(1);
            });
            effecttest::doneOrGivenUp([&] { return seamed().folding.reached() + holdersDone.load() > i; });
        }
        const int held = seamed().folding.reached();

        // A: stopped between its claim and its entry.
        std::atomic<bool> aReturned{false};
        std::thread a([&] {
            seamed().leaving.arm(std::this_thread::get_id());
            set(kAmtTap0, kSetByA);
            aReturned.store(true);
        });
        const bool aStopped =
            effecttest::doneOrGivenUp([&] { return seamed().leaving.reached() > 0 || aReturned.load(); }) &&
            seamed().leaving.reached() > 0;

        // C, B, C: every read of AmtFBT1 in the order made, while A has not returned.
        CallingThread threadC, threadB;
        std::vector<std::pair<const char*, float>> reads;
        float ownOfB = -1.0f;
        bool noneWaited = true, aStillOut = false;
        const auto readOn = [&](CallingThread& thread, const char* who) {
            float value = -1.0f;
            noneWaited = thread.make([&] { value = hostValue(kAmtTap0); }) && noneWaited;
            reads.emplace_back(who, value);
        };
        if (aStopped) {
            readOn(threadC, "C");
            seamed().folding.release();
            for (std::thread& t : holders) t.join();
            if (c.bSets)
                noneWaited = threadB.make([&] {
                    set(kIndexOfB, kSetByB);
                    ownOfB = hostValue(kIndexOfB);
                }) && noneWaited;
            readOn(threadB, "B");
            readOn(threadC, "C again");
            aStillOut = !aReturned.load();
        }
        seamed().folding.release();
        seamed().leaving.release();
        for (std::thread& t : holders)
            if (t.joinable()) t.join();
        if (a.joinable()) a.join();

        ASSERT_TRUE(aStopped) << "A was not stopped between its claim and its entry";
        EXPECT_TRUE(noneWaited) << "a read waited for A";
        EXPECT_TRUE(aStillOut) << "A's set returned while it was stopped";
        std::ostringstream order;
        int wentBack = 0;
        for (size_t i = 0; i < reads.size(); ++i) {
            order << " " << reads[i].first << " " << reads[i].second;
            if (reads[i].second != kBefore && reads[i].second != kSetByA) ++wentBack;  // neither value
            if (i > 0 && reads[i].second < reads[i - 1].second) ++wentBack;
        }
        EXPECT_EQ(wentBack, 0) << "AmtFBT1 read back, in order, while A's set to " << kSetByA
                               << " had not returned:" << order.str() << " (" << held
                               << " readers stopped holding a copy)";
        if (c.bSets) {
            EXPECT_EQ(ownOfB, kSetByB) << "B reads back other than it set";
        }

        // A has returned: its value shows, at once and after the next block.
        float afterA = -1.0f;
        EXPECT_TRUE(threadC.make([&] { afterA = hostValue(kAmtTap0); }));
        EXPECT_EQ(afterA, kSetByA) << "C, once A returned";
        EXPECT_EQ(hostValue(kAmtTap0), kSetByA) << "this thread, once A returned";
        if (audio) {
            audio->waitBlocks(2);
            audio->stop();
        } else {
            processBlocks(1, kBlock);
        }
        EXPECT_EQ(hostValue(kAmtTap0), kSetByA) << "after the next block";
        if (c.bSets) {
            EXPECT_EQ(hostValue(kIndexOfB), kSetByB) << "B's set, after the next block";
        }
        closeEffect();
    }
};

TEST_F(ReadBacksNeverGoBack, NoReadFallsBackWhileASetIsStoppedBetweenItsClaimAndItsEntry) {
    const GoBackCase cases[] = {
        {"between two blocks, B reads", Processing::kBetweenBlocks, false, false},
        {"between two blocks, B sets and reads", Processing::kBetweenBlocks, false, true},
        {"between two blocks, every kept copy held, B reads", Processing::kBetweenBlocks, true, false},
        {"between two blocks, every kept copy held, B sets and reads", Processing::kBetweenBlocks, true, true},
        {"beside an audio thread, B reads", Processing::kAudioThread, false, false},
        {"beside an audio thread, B sets and reads", Processing::kAudioThread, false, true},
        {"beside an audio thread, every kept copy held, B reads", Processing::kAudioThread, true, false},
        {"beside an audio thread, every kept copy held, B sets and reads", Processing::kAudioThread, true, true},
        {"once processing counts as paused, B reads", Processing::kPaused, false, false},
        {"once processing counts as paused, B sets and reads", Processing::kPaused, false, true},
        {"right after a resume, B reads", Processing::kAfterResume, false, false},
        {"right after a resume, B sets and reads", Processing::kAfterResume, false, true},
    };
    for (const GoBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

}  // namespace
