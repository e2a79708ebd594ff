// However many threads read at once, each reads its own writes, no read-back goes back, and the
// host's real-time audio thread never waits. A SCHED_FIFO audio thread plays blocks at their real-time
// period and after each one sets GainT1 and NumMod (the LFO synced, so NumMod's rule derives FreqMod)
// and reads back their values and texts and FreqMod's; beside it 1 to 16 normal-priority threads each
// set an index of their own (pans and widths of the taps, which no other index's rule touches) and read
// it back, busy (back to back) or paced (every 200 us), some reading every value and text too; and 0
// or 2 threads flood the journal with sets, one stepping AmtFBT1 up one step a set. Every thread of a
// case is pinned to one, two or six processors.
//
// Counted per thread, each to be 0:
// - misses: a read right after the thread's own set (or in its read of every parameter after it)
//   other than the value and text the same set shows, followed by a block, on a reference instance
//   played on one thread (own_read_backs.h), FreqMod's included;
// - go-backs: a read of AmtFBT1 below the same thread's read before it, or below the last step whose
//   set had returned before the read began;
// - waits: inside the plug-in's calls on the audio thread, a system call, a lock or an allocation
//   (thread_watch.h; the system calls and locks only where this build can watch them).
//
// Each case plays a fixed number of blocks and decides from counts, never from the clock. Skipped
// where this machine refuses real-time priority or has fewer processors than the case; the sanitizer
// builds play the representative cases only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"
#include "tests/audio_thread/own_read_backs.h"
#include "tests/audio_thread/probing_host.h"
#include "tests/audio_thread/read_checks.h"
#include "tests/audio_thread/real_time_threads.h"
#include "tests/audio_thread/sanitizer_build.h"
#include "tests/audio_thread/thread_watch.h"

namespace tapestrine::test {
namespace {

// AmtFBT1 steps up by 2^-23 a set: exact in a float up to 1, and more steps than a case makes here
// (a setter that reaches the top stops).
constexpr float kStep = 1.0f / 8388608.0f;
constexpr uint32_t kTopStep = 8388608u;
constexpr auto kPacedPause = std::chrono::microseconds(200);

float stepValue(uint32_t step) noexcept {
    return float(step) * kStep;
}
uint32_t stepOf(float value) noexcept {
    return uint32_t(value / kStep);
}

// The LFO synced to the tempo: NumMod's rule then derives FreqMod.
const std::vector<Change> kSetUp{{kSyncMod, 1.0f}};
const OwnSets kAudioGain{kGainTap0, {0.3f, 0.6f, 0.45f, 0.8f}};
// Off the choices' grid, so that what reads back is the rule's, not the set value.
const OwnSets kAudioNumMod{kNumMod, {0.7f, 0.3f, 0.55f, 0.95f}, kFreqMod};
const OwnSets kSecondSetter{kAmtTap0 + 1, {0.1f, 0.35f, 0.6f, 0.85f}};
const std::vector<float> kReaderValues{0.2f, 0.45f, 0.7f, 0.95f};
constexpr int32_t kReaderIndices[] = {kPanTap0,       kPanTap0 + 1,   kPanTap0 + 2,   kPanTap0 + 3,
                                      kPanTap0 + 4,   kPanTap0 + 5,   kPanTap0 + 6,   kPanTap0 + 7,
                                      kWidthTap0,     kWidthTap0 + 1, kWidthTap0 + 2, kWidthTap0 + 3,
                                      kWidthTap0 + 4, kWidthTap0 + 5, kWidthTap0 + 6, kWidthTap0 + 7};
constexpr int kMostReaders = int(sizeof kReaderIndices / sizeof kReaderIndices[0]);

// Reading thread r: even ones busy, odd ones paced; every fourth reads every value and text too.
bool busyReader(int r) {
    return r % 2 == 0;
}
bool readsEveryParameter(int r) {
    return r % 4 == 0;
}

// One thread's reads of AmtFBT1 that went back. Kept without allocating; read once the thread ended.
struct GoneBack {
    int reads = 0;
    int count = 0;
    uint32_t last = 0;
    uint32_t firstRead = 0, firstBefore = 0, firstReturned = 0;

    void poll(AEffect* e, const std::atomic<uint32_t>& returned) noexcept {
        // Read first: every step up to it had returned before the read began.
        const uint32_t floor = returned.load(std::memory_order_acquire);
        const uint32_t step = stepOf(e->getParameter(e, kAmtTap0));
        ++reads;
        if ((step < last || step < floor) && count++ == 0) {
            firstRead = step;
            firstBefore = last;
            firstReturned = floor;
        }
        last = step;
    }

    std::string describe(const char* thread) const {
        if (count == 0) return std::string();
        return std::string(thread) + ": " + std::to_string(count) + " of " + std::to_string(reads) +
               " reads of AmtFBT1 went back, the first step " + std::to_string(firstRead) + " after step " +
               std::to_string(firstBefore) + " read before, with step " + std::to_string(firstReturned) + " returned\n";
    }
};

// What one thread read: its own read-backs that missed, of how many, and its reads that went back.
struct ThreadReads {
    BadReads missed;
    int checked = 0;
    GoneBack gone;
    std::atomic<int> rounds{0};

    std::string describeMisses(const std::string& thread) const {
        if (missed.count == 0) return std::string();
        return missed.describe(thread.c_str()) + " (of " + std::to_string(checked) + " reads checked)\n";
    }
};

struct TableCase {
    int cores;
    int readers;
    int setters;  // 0, or 2: AmtFBT1 stepped up, AmtFBT2 cycled
    int32_t block;

    std::string name() const {
        static const char* const kCores[] = {"", "OneCore", "TwoCores", "", "", "", "SixCores"};
        return std::string(kCores[cores]) + "_" + std::to_string(readers) + (readers == 1 ? "Reader_" : "Readers_") +
               std::to_string(setters) + "Setters_Block" + std::to_string(block);
    }
    // The sanitizer builds play a few representative cases.
    bool sanitized() const {
        return (cores == 1 && readers == 1 && setters == 0 && block == 64) ||
               (cores == 1 && readers == 4 && setters == 2 && block == 256) ||
               (cores == 2 && readers == 16 && setters == 0 && block == 64);
    }
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.name();
}

// About half a second (64 frames) to a second (256) of blocks at 44.1 kHz.
int blocksOf(int32_t block) {
    return block <= 64 ? 300 : 150;
}

// Every count of reading threads, with and without the flooding setters, on one, two and six cores,
// at both block sizes.
std::vector<TableCase> table() {
    std::vector<TableCase> cases;
    for (const int cores : {1, 2, 6})
        for (const int readers : {1, 3, 4, 8, 16})
            for (const int setters : {0, 2})
                for (const int32_t block : {64, 256}) cases.push_back({cores, readers, setters, block});
    return cases;
}

class ReadersHoldOwnWrites : public ::testing::TestWithParam<TableCase> {};

TEST_P(ReadersHoldOwnWrites, EveryThreadReadsItsOwnSetsAndNoReadBackGoesBack) {
    const TableCase& c = GetParam();
    if (kSanitizedBuild && !c.sanitized()) GTEST_SKIP() << "a sanitizer build plays the representative cases only";
    cpu_set_t cores;
    if (const std::string why = whyRealTimeCannotRun(c.cores, cores); !why.empty()) GTEST_SKIP() << why;
    ASSERT_LE(c.readers, kMostReaders);

    // What each thread's own sets read back, and AmtFBT1's steps exactly as set.
    OwnSets gain = kAudioGain, numMod = kAudioNumMod, second = kSecondSetter;
    OwnSets steps{kAmtTap0, {stepValue(1), stepValue(12345), stepValue(kTopStep / 2 + 1), stepValue(kTopStep)}};
    std::vector<OwnSets> readers;
    for (int r = 0; r < c.readers; ++r) readers.emplace_back(kReaderIndices[r], kReaderValues);
    std::vector<OwnSets*> lists{&gain, &numMod, &second, &steps};
    for (OwnSets& sets : readers) lists.push_back(&sets);
    std::string error;
    ASSERT_TRUE(readBacksOnReference(c.block, kSetUp, lists, error)) << error;
    for (size_t v = 0; v < steps.values.size(); ++v)
        ASSERT_TRUE(sameBits(steps.reads[v].value, steps.values[v])) << "AmtFBT1 reads back a step other than set";

    auto live = LoadedPlugin::open(c.block, error);
    ASSERT_NE(live, nullptr) << error;
    AEffect* e = live->effect();
    for (const Change& change : kSetUp) e->setParameter(e, change.index, change.value);
    live->process(4);
    const int32_t count = live->parameters();

    // The host's other threads, at normal priority. The setters only set: they flood the journal.
    std::vector<ThreadReads> readerReads(size_t(c.readers));
    std::atomic<uint32_t> stepsReturned{0};
    std::atomic<int> started{0}, unpinned{0};
    Joined helpers;
    if (c.setters > 0) {
        helpers.start([&] {
            if (!pinThisThread(cores)) ++unpinned;
            ++started;
            for (uint32_t step = 1; step <= kTopStep && !helpers.stopping(); ++step) {
                e->setParameter(e, kAmtTap0, stepValue(step));
                stepsReturned.store(step, std::memory_order_release);
            }
        });
        helpers.start([&] {
            if (!pinThisThread(cores)) ++unpinned;
            ++started;
            for (size_t n = 0; !helpers.stopping(); ++n)
                e->setParameter(e, second.index, second.values[n % second.values.size()]);
        });
    }
    for (int r = 0; r < c.readers; ++r) {
        helpers.start([&, r] {
            const OwnSets& own = readers[size_t(r)];
            ThreadReads& reads = readerReads[size_t(r)];
            if (!pinThisThread(cores)) ++unpinned;
            char text[kTextBytes];
            for (size_t n = 0; !helpers.stopping(); ++n) {
                const size_t v = n % own.values.size();
                e->setParameter(e, own.index, own.values[v]);
                holdsOwnSet(e, own, v, reads.missed, reads.checked);
                // Its own index among every value and text still holds its set: no one else sets it.
                for (int32_t index = 0; readsEveryParameter(r) && index < count; ++index) {
                    const float value = e->getParameter(e, index);
                    readText(e, index, text);
                    if (index != own.index) continue;
                    ++reads.checked;
                    if (!sameBits(value, own.reads[v].value) || own.reads[v].text != text)
                        reads.missed.note("in its read of every parameter after its own set", index, value, text,
                                          own.reads[v].value, own.reads[v].text.c_str());
                }
                reads.gone.poll(e, stepsReturned);
                if (n == 0) ++started;
                if (!busyReader(r)) std::this_thread::sleep_for(kPacedPause);
            }
        });
    }
    // The audio thread begins beside threads that have all set (and read).
    while (started.load() < c.readers + c.setters) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The host's audio thread: a thread of its own, so its priority and processors end with it.
    StallGuard stalls;
    ThreadReads audio;
    int audioRefusal = 0;
    bool audioPinned = false;
    const int blocks = blocksOf(c.block);
    const ThreadActivity activity = watchThread([&] {
        // Watched only inside each block's span below: pinning, priority and sleeps are the test's.
        detail::tWatched = false;
        audioPinned = pinThisThread(cores);
        audioRefusal = raiseToAudioPriority();
        if (!audioPinned || audioRefusal != 0) return;
        stalls.enter();
        const auto period = std::chrono::microseconds(int64_t(c.block) * 1000000 / int64_t(kProbingHostRate));
        for (int b = 0; b < blocks; ++b) {
            const size_t g = size_t(b) % gain.values.size(), m = size_t(b) % numMod.values.size();
            detail::tWatched = true;
            live->process(1);
            e->setParameter(e, gain.index, gain.values[g]);
            e->setParameter(e, numMod.index, numMod.values[m]);
            holdsOwnSet(e, gain, g, audio.missed, audio.checked);
            holdsOwnSet(e, numMod, m, audio.missed, audio.checked);
            audio.gone.poll(e, stepsReturned);
            detail::tWatched = false;
            stalls.played();
            std::this_thread::sleep_for(period);
        }
        stalls.leave();
    });
    helpers.stop();

    ASSERT_TRUE(audioPinned && unpinned.load() == 0) << "could not pin the threads to the case's processors";
    ASSERT_EQ(audioRefusal, 0) << "SCHED_FIFO refused on the audio thread: " << std::strerror(audioRefusal);
    std::string readerMisses, goneBack = audio.gone.describe("audio thread");
    int readerMissCount = 0, readerChecks = 0, goneBackCount = audio.gone.count, polls = audio.gone.reads;
    for (int r = 0; r < c.readers; ++r) {
        const ThreadReads& reads = readerReads[size_t(r)];
        const std::string name = std::string("reading thread ") + std::to_string(r) + " (" +
                                 (busyReader(r) ? "busy" : "paced") +
                                 (readsEveryParameter(r) ? ", every parameter" : "") + ")";
        readerMisses += reads.describeMisses(name);
        readerMissCount += reads.missed.count;
        readerChecks += reads.checked;
        goneBack += reads.gone.describe(name.c_str());
        goneBackCount += reads.gone.count;
        polls += reads.gone.reads;
    }
    EXPECT_TRUE(activity.clean()) << "inside the plug-in's calls on the audio thread: " << activity.describe();
    EXPECT_EQ(audio.missed.count, 0) << audio.describeMisses("audio thread");
    EXPECT_EQ(readerMissCount, 0) << readerMissCount << " of " << readerChecks << " reads missed:\n" << readerMisses;
    EXPECT_EQ(goneBackCount, 0) << goneBack;
    if (stalls.demoted()) {
        std::printf("the audio thread played no block for %lld s and went on at normal priority\n",
                    static_cast<long long>(kStallLimit.count()));
    }
    std::printf(
        "%d blocks, %d own reads on the audio thread and %d on %d reading threads, %u steps of AmtFBT1 and %d reads "
        "of it; %s\n",
        stalls.blocks(), audio.checked, readerChecks, c.readers, stepsReturned.load(), polls,
        activity.describe().c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, ReadersHoldOwnWrites, ::testing::ValuesIn(table()),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace tapestrine::test
