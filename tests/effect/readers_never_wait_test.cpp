// A read never waits for another thread. Thread A is stopped (test seams) where a host's thread may be
// preempted: midway through folding the waiting changes onto a copy of its own before it reads it (a
// reader after its set, the editor's idle, a set made once processing counts as paused or right after
// a resume), or between the claim of its change's place and its entry written whole. Meanwhile
// thread B sets DelayT1 off the note grid in Tempo mode and reads back every value, text and working
// value and the engine's read-backs: B returns while A is still stopped, and reads what the same
// changes show each followed by a block on a reference instance. A change stopped between claim and
// write is sealed by B's look: B reads its own change without it, and A's change, left again, ends
// after B's. A further reader, with more readers stopped midway than there are copies kept for
// readers (so that the last of them fold on their own stacks), returns too and reads back what it set
// with everything it derives. Once the stopped threads go on, every read, and the next block and
// what follows it, equal the reference (its changes in the order they took effect). Between two
// blocks, beside an audio thread playing, once processing counts as paused and right after a resume
// (the pause made on the test clock).
//
// Each case decides from states: thread A stays stopped until the test releases it, so a B that
// returns before that never waited for it; a B that waits for A is given up on after far longer than
// its work takes, and the case fails (A is released and joined on every path). Run under
// ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "effect/dsp/engine_hold.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/bounded_wait.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/effect_view.h"
#include "tests/effect/seamed_effect.h"

namespace {

using effecttest::Processing;
using effecttest::SeamedEffect;
using effecttest::ThreadStops;

// Where thread A is stopped.
enum class Stop {
    kReaderMidway,  // folding the waiting changes onto its own copy, as it reads after its set
    kIdleMidway,    // folding them as the editor's idle shows them (or a set does, where no block takes it)
    kLeaving,       // between the claim of its change's place and the entry written
    kManyReaders,   // more readers than kept copies, each folding onto a copy of its own
};

struct StopCase {
    const char* name;
    Stop stop;
    Processing processing;
};

struct Change {
    VstInt32 index;
    float value;
};

// Tap 2 on at 500 ms, Tempo at 94 BPM (not the host's), Tempo mode: what A's and B's changes re-time.
const Change kSetUp[] = {
    {kOnOffTap0 + 1, 1.0f}, {kDelayTimeTap0 + 1, 0.0625f}, {kCurrentTempo, 0.2f}, {kTimeTempoSync, 0.5f}};
// A's change re-times the delays; B's is fitted to the note grid of the tempo it meets.
const Change kChangeOfA{kCurrentTempo, 0.25f};
const Change kChangeOfB{kDelayTimeTap0, 0.1237f};
// The stopped readers' changes, one each, and the further reader's.
const Change kStoppedReaders[] = {{kCurrentTempo, 0.25f}, {kCurrentNote, 0.45f},  {kAmtTap0 + 3, 0.3f},
                                  {kPanTap0, 0.3f},       {kPanTap0 + 1, 0.6f},   {kGainTap0 + 2, 0.4f},
                                  {kGainTap0 + 3, 0.7f},  {kWidthTap0 + 4, 0.2f}, {kPanTap0 + 5, 0.8f}};
static_assert(std::size(kStoppedReaders) == ThreadStops::kMost, "one more stopped reader than kept copies");
const Change kFurtherReader{kOutputMix, 0.37f};

// What the reference instance shows once its changes are in effect, and plays from silent lines after.
struct Expected {
    effecttest::EffectView view;
    std::vector<float> sound;
};

std::string differencesFrom(const effecttest::EffectView& seen, const effecttest::EffectView& expected) {
    const std::vector<effecttest::ViewDifference> found = effecttest::differences(seen, expected, "the reference");
    std::ostringstream text;
    for (size_t i = 0; i < found.size() && i < 6; ++i) text << "\n" << found[i].text;
    if (found.size() > 6) text << "\n... " << found.size() << " in all";
    return text.str();
}

class ReadersNeverWait : public EffectTest {
protected:
    static constexpr float kRate = 44100.0f;
    static constexpr VstInt32 kBlock = 64;
    static constexpr VstInt32 kRenderBlock = 512;
    // Past both taps' echoes, re-timed or not.
    static constexpr double kRenderSeconds = 2.5;
    // Sets and looks a thread makes, beside an audio thread, before one needs the view worked out
    // (mostly the first).
    static constexpr int kAttempts = 20000;

    // The instance as every case starts it: set up, resumed, four blocks played on this thread; then
    // processing as the case has it (an audio thread is the caller's).
    void open(Processing processing, bool seamed) {
        if (seamed) {
            effect = new SeamedEffect(host.callback());
        } else {
            createEffect();
        }
        setHostTempo(137.0, kRate);
        dispatch(effSetSampleRate, 0, 0, nullptr, kRate);
        dispatch(effSetBlockSize, 0, kBlock);
        dispatch(effMainsChanged, 0, 1);
        for (const Change& c : kSetUp) set(c.index, c.value);
        processBlocks(4, kBlock);
        if (processing == Processing::kPaused) clock.now += tapestrine::dsp::blockStallLimitMs(kBlock, kRate) + 1;
        if (processing == Processing::kAfterResume) {
            dispatch(effMainsChanged, 0, 0);
            dispatch(effMainsChanged, 0, 1);
        }
    }

    std::vector<float> render() {
        return effecttest::renderImpulse(*effect, kRate, kRenderBlock, kRenderSeconds,
                                         [](const std::function<void()>& play) { play(); });
    }

    // The changes each followed by a block on one thread, on an instance whose processing stood as
    // the case's (an audio thread's blocks as blocks between sets).
    const Expected& reference(Processing processing, const std::vector<Change>& changes) {
        if (processing == Processing::kAudioThread) processing = Processing::kBetweenBlocks;
        std::ostringstream key;
        key << int(processing);
        for (const Change& c : changes) key << " " << c.index << "=" << c.value;
        auto found = references_.find(key.str());
        if (found != references_.end()) return found->second;
        open(processing, false);
        for (const Change& c : changes) {
            set(c.index, c.value);
            processBlocks(1, kBlock);
        }
        Expected expected;
        expected.view = effecttest::viewOf(*effect);
        expected.sound = render();
        closeEffect();
        return references_.emplace(key.str(), std::move(expected)).first->second;
    }

    SeamedEffect& seamed() { return *static_cast<SeamedEffect*>(effect); }

    // Thread A's part: arms its stop, then sets its change and makes the look that stops it. Beside an
    // audio thread a block may have published the change first (then nothing needs working out, and
    // it tries again); elsewhere the first look stops.
    void stopHere(ThreadStops& stops, int stopsBefore, const Change& change, Stop stop) {
        stops.arm(std::this_thread::get_id());
        for (int attempt = 0; stops.reached() == stopsBefore && attempt < kAttempts; ++attempt) {
            set(change.index, change.value);
            if (stop == Stop::kReaderMidway || stop == Stop::kManyReaders) {
                hostValue(change.index);
            } else if (stop == Stop::kIdleMidway) {
                // As the editor's idle shows what waits (a set does so itself while no block takes it).
                effect->showWaitingChanges();
            }
        }
    }

    // The case: A stopped, B's set and reads (or a fourth reader's), then A released; what B read,
    // and what shows and plays at the end, against the reference.
    void run(const StopCase& c) {
        const bool everyCopy = c.stop == Stop::kManyReaders;
        std::vector<Change> stopped;
        if (everyCopy) {
            stopped.assign(std::begin(kStoppedReaders), std::end(kStoppedReaders));
        } else {
            stopped.push_back(kChangeOfA);
        }
        const Change ofB = everyCopy ? kFurtherReader : kChangeOfB;
        // A change sealed while it was being left is left again after B's; the others came first.
        std::vector<Change> shownToB = stopped, inEffect = stopped;
        shownToB.push_back(ofB);
        inEffect.push_back(ofB);
        if (c.stop == Stop::kLeaving) {
            shownToB = {ofB};
            inEffect = {ofB, kChangeOfA};
        }
        const Expected& whatBSees = reference(c.processing, shownToB);
        const Expected& atTheEnd = reference(c.processing, inEffect);

        open(c.processing, true);
        ThreadStops& stops = c.stop == Stop::kLeaving ? seamed().leaving : seamed().folding;
        std::optional<AudioThread> audio;
        if (c.processing == Processing::kAudioThread) audio.emplace(effect->getAeffect(), kBlock);

        // A: one thread, or several in turn, each stopped before the next starts.
        std::vector<std::thread> stoppedThreads;
        std::atomic<int> stoppedThreadsDone{0};
        bool allStopped = true;
        for (size_t i = 0; i < stopped.size() && allStopped; ++i) {
            const int before = int(i);
            stoppedThreads.emplace_back([&, before, change = stopped[i]] {
                stopHere(stops, before, change, c.stop);
                stoppedThreadsDone.fetch_add(1);
            });
            allStopped =
                effecttest::doneOrGivenUp([&] { return stops.reached() > before || stoppedThreadsDone.load() > 0; }) &&
                stops.reached() > before;
        }

        // B (or the further reader): sets its change, then reads.
        effecttest::EffectView seenByB;
        float readBackOfB = 0.0f;
        std::atomic<bool> bReturned{false};
        std::thread b;
        bool returnedWhileStopped = false;
        if (allStopped) {
            b = std::thread([&] {
                set(ofB.index, ofB.value);
                readBackOfB = hostValue(ofB.index);
                seenByB = effecttest::viewOf(*effect);
                bReturned.store(true);
            });
            returnedWhileStopped =
                effecttest::doneOrGivenUp([&] { return bReturned.load(); }) && stoppedThreadsDone.load() == 0;
        }
        stops.release();
        for (std::thread& t : stoppedThreads) t.join();
        if (b.joinable()) b.join();

        ASSERT_TRUE(allStopped) << stops.reached() << " of " << stopped.size() << " threads stopped";
        EXPECT_TRUE(returnedWhileStopped) << "the reader waited for a stopped thread";
        EXPECT_EQ(readBackOfB, whatBSees.view.readBacks[size_t(ofB.index)]) << "read back right after its set";
        EXPECT_EQ(differencesFrom(seenByB, whatBSees.view), "") << "what B read after its set";
        // Every change in effect, in order: read at once, then after the next block.
        EXPECT_EQ(differencesFrom(effecttest::viewOf(*effect), atTheEnd.view), "") << "once A went on";
        if (audio) {
            audio->waitBlocks(2);
            audio->stop();
            EXPECT_TRUE(audio->outputFinite());
        } else {
            processBlocks(1, kBlock);
        }
        EXPECT_EQ(differencesFrom(effecttest::viewOf(*effect), atTheEnd.view), "") << "after the next block";
        EXPECT_EQ(effecttest::soundDifference(render(), atTheEnd.sound, kRate), "");
        closeEffect();
    }

private:
    std::map<std::string, Expected> references_;
};

TEST_F(ReadersNeverWait, AReaderReturnsBesideAThreadStoppedMidwayThroughAView) {
    const StopCase cases[] = {
        {"a reader midway through its own copy, between two blocks", Stop::kReaderMidway, Processing::kBetweenBlocks},
        {"a reader midway through its own copy, beside an audio thread", Stop::kReaderMidway, Processing::kAudioThread},
        {"the editor's idle midway through what waits, between two blocks", Stop::kIdleMidway,
         Processing::kBetweenBlocks},
        {"the editor's idle midway through what waits, beside an audio thread", Stop::kIdleMidway,
         Processing::kAudioThread},
        {"a set midway through what it does once processing counts as paused", Stop::kIdleMidway, Processing::kPaused},
        {"a set midway through what it does right after a resume", Stop::kIdleMidway, Processing::kAfterResume},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

TEST_F(ReadersNeverWait, AChangeStoppedBetweenClaimAndWriteIsSealedAndEndsAfterTheReadersOwn) {
    const StopCase cases[] = {
        {"between two blocks", Stop::kLeaving, Processing::kBetweenBlocks},
        {"beside an audio thread, whose blocks cannot take what follows it", Stop::kLeaving, Processing::kAudioThread},
        {"once processing counts as paused", Stop::kLeaving, Processing::kPaused},
        {"right after a resume", Stop::kLeaving, Processing::kAfterResume},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

TEST_F(ReadersNeverWait, AFurtherReaderReadsItsOwnChangeWhileMoreReadersThanKeptCopiesAreStopped) {
    const StopCase cases[] = {
        {"between two blocks", Stop::kManyReaders, Processing::kBetweenBlocks},
        {"beside an audio thread", Stop::kManyReaders, Processing::kAudioThread},
        {"once processing counts as paused", Stop::kManyReaders, Processing::kPaused},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

}  // namespace
