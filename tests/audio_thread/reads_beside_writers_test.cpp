// A host's real-time audio thread reads parameters and texts beside the host's other threads without
// ever waiting for them: on a SCHED_FIFO audio thread pinned to one core with a thread that sets DelayT1
// and reads it back and a thread that reads every parameter and text (and on two cores), the audio
// thread's calls into the built plug-in make no system call (so never yield, sleep or block on a futex),
// take no lock and allocate nothing, block after block, while it sets Mix or DelayT2 itself between its
// blocks and reads back all 216 values and texts, between blocks or from inside the plug-in's call for
// the host's time during a block. A yield there would let no lower-priority thread run: a view another
// thread holds half worked out would be a lock held, and the audio a dropout.
//
// What each thread reads holds what it set: right after its own set the value and text read back are
// the ones the same set shows, followed by a block, on an instance played on one thread; every other
// read is a value and text the parameter shows in some state the sets can reach.
//
// The audio thread is watched only inside its calls (and its own checks, which are plain memory work),
// not while it sleeps for a block's time between blocks, as a host's waits for the device. Each case
// plays a fixed number of blocks. Skipped where this machine refuses real-time priority or the system
// call trap is not there (the sanitizer builds, and anything but Linux x86-64).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"
#include "tests/audio_thread/probing_host.h"
#include "tests/audio_thread/read_checks.h"
#include "tests/audio_thread/real_time_threads.h"
#include "tests/audio_thread/thread_watch.h"

namespace tapestrine::test {
namespace {

// Each writer's parameter and the values it sets, in turn. The setting thread's comes first, then the
// audio thread's in the order of its first sets: the states the reference sweeps follow that order.
struct SetList {
    int32_t index;
    std::vector<float> values;
};
const SetList kSetterList{kDelayTimeTap0, {0.03125f, 0.0625f, 0.09375f, 0.125f}};
const SetList kAudioLists[] = {{kOutputMix, {0.2f, 0.35f, 0.8f}}, {kDelayTimeTap0 + 1, {0.05f, 0.1f, 0.15f}}};
constexpr size_t kAudioListCount = sizeof kAudioLists / sizeof kAudioLists[0];

// What a read may give: per parameter the values and texts of every state the sets reach, and for each
// value of each set list what it reads back once set.
struct Expectations {
    struct Known {
        std::vector<float> values;
        std::vector<std::string> texts;
    };
    struct Read {
        float value = 0.0f;
        std::string text;
        bool recorded = false;
    };
    std::vector<Known> known;
    std::vector<Read> setter;                  // [value]
    std::vector<Read> audio[kAudioListCount];  // [list][value]

    bool isKnown(int32_t index, float value, const char* text) const noexcept {
        const Known& k = known[size_t(index)];
        return std::any_of(k.values.begin(), k.values.end(), [value](float v) { return sameBits(v, value); }) &&
               std::any_of(k.texts.begin(), k.texts.end(), [text](const std::string& t) { return t == text; });
    }

    // Every parameter's value and text, each one the parameter can show.
    void readAll(AEffect* e, int32_t count, BadReads& bad) const noexcept {
        char text[kTextBytes];
        for (int32_t index = 0; index < count; ++index) {
            const float value = e->getParameter(e, index);
            readText(e, index, text);
            if (!isKnown(index, value, text)) bad.note("in no state the sets reach", index, value, text, 0.0f, nullptr);
        }
    }

    // The parameter just set reads back as the set shows it.
    static void readOwn(AEffect* e, int32_t index, const Read& want, BadReads& bad) noexcept {
        const float value = e->getParameter(e, index);
        char text[kTextBytes];
        readText(e, index, text);
        if (!sameBits(value, want.value) || want.text != text)
            bad.note("after its own set", index, value, text, want.value, want.text.c_str());
    }
};

// What every read may give and every set reads back, from a reference instance played on this thread:
// the states the live run reaches, the writers' parameters at their first values until first set (the
// setting thread's sets before the audio thread's, the audio thread's Mix before its DelayT2), each
// combination followed by a block.
bool expectationsFor(int32_t block, Expectations& out, std::string& error) {
    auto reference = LoadedPlugin::open(block, error);
    if (!reference) return false;
    AEffect* e = reference->effect();
    const int32_t count = reference->parameters();
    out.known.assign(size_t(count), {});
    out.setter.assign(kSetterList.values.size(), {});
    for (size_t l = 0; l < kAudioListCount; ++l) out.audio[l].assign(kAudioLists[l].values.size(), {});

    const auto remember = [&] {
        char text[kTextBytes];
        for (int32_t index = 0; index < count; ++index) {
            const float value = e->getParameter(e, index);
            readText(e, index, text);
            Expectations::Known& k = out.known[size_t(index)];
            if (!std::any_of(k.values.begin(), k.values.end(), [value](float v) { return sameBits(v, value); }))
                k.values.push_back(value);
            if (std::find(k.texts.begin(), k.texts.end(), text) == k.texts.end()) k.texts.emplace_back(text);
        }
    };
    // The read-back of a set, the same in every state it is made in (else no thread could know it).
    const auto recordSet = [&](std::vector<Expectations::Read>& reads, size_t v, int32_t index) {
        char text[kTextBytes];
        readText(e, index, text);
        const Expectations::Read now{e->getParameter(e, index), text, true};
        Expectations::Read& kept = reads[v];
        if (!kept.recorded) {
            kept = now;
        } else if (!sameBits(kept.value, now.value) || kept.text != now.text) {
            error = std::string(parameterIndexName(index)) + " set to a value reads back differently in two states";
            return false;
        }
        return true;
    };

    remember();
    // Outermost the list set last for the first time; "none" (-1) first at each level.
    std::vector<int> pick(kAudioListCount, -1);
    const std::function<bool(size_t)> sweep = [&](size_t level) -> bool {
        if (level > 0) {
            const size_t l = level - 1;
            for (int v = -1; v < int(kAudioLists[l].values.size()); ++v) {
                pick[l] = v;
                if (!sweep(level - 1)) return false;
            }
            return true;
        }
        for (size_t v = 0; v < kSetterList.values.size(); ++v) {
            for (size_t l = kAudioListCount; l-- > 0;)
                if (pick[l] >= 0) e->setParameter(e, kAudioLists[l].index, kAudioLists[l].values[size_t(pick[l])]);
            e->setParameter(e, kSetterList.index, kSetterList.values[v]);
            reference->process(1);
            remember();
            if (!recordSet(out.setter, v, kSetterList.index)) return false;
            for (size_t l = 0; l < kAudioListCount; ++l)
                if (pick[l] >= 0 && !recordSet(out.audio[l], size_t(pick[l]), kAudioLists[l].index)) return false;
        }
        return true;
    };
    return sweep(kAudioListCount);
}

enum class AudioReads { BetweenBlocks, InsideGetTime };

struct ReadsCase {
    const char* name;
    int cores;              // the audio, setting and reading threads all pinned to this many
    int32_t block;          // frames
    int setterPauseMicros;  // 0: back to back
    AudioReads where;
    int blocks;
};

void PrintTo(const ReadsCase& c, std::ostream* out) {
    *out << c.name;
}

// About a second of blocks each: every block's reads follow the audio thread's own set, so each
// block is a chance for a read to wait, with the other threads keeping the cores busy meanwhile.
const ReadsCase kReadsCases[] = {
    {"OneCoreBlock64PacedSetterReadsBetweenBlocks", 1, 64, 200, AudioReads::BetweenBlocks, 700},
    {"OneCoreBlock64BusySetterReadsInsideGetTime", 1, 64, 0, AudioReads::InsideGetTime, 700},
    {"OneCoreBlock512BusySetterReadsBetweenBlocks", 1, 512, 0, AudioReads::BetweenBlocks, 90},
    {"OneCoreBlock512PacedSetterReadsInsideGetTime", 1, 512, 200, AudioReads::InsideGetTime, 90},
    {"TwoCoresBlock64BusySetterReadsBetweenBlocks", 2, 64, 0, AudioReads::BetweenBlocks, 700},
    {"TwoCoresBlock512PacedSetterReadsInsideGetTime", 2, 512, 200, AudioReads::InsideGetTime, 90},
};

class ReadsBesideWriters : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(ReadsBesideWriters, AudioThreadNeverWaits) {
    const ReadsCase& c = GetParam();
    if (!watchThread([] {}).syscallsWatched) {
        GTEST_SKIP() << "system calls are not watched in this build (a sanitizer's, or not Linux x86-64)";
    }
    cpu_set_t cores;
    if (const std::string why = whyRealTimeCannotRun(c.cores, cores); !why.empty()) GTEST_SKIP() << why;

    Expectations expect;
    std::string error;
    ASSERT_TRUE(expectationsFor(c.block, expect, error)) << error;
    auto live = LoadedPlugin::open(c.block, error);
    ASSERT_NE(live, nullptr) << error;
    AEffect* e = live->effect();
    const int32_t count = live->parameters();
    ASSERT_EQ(size_t(count), expect.known.size());
    const auto pinHere = [&cores] { return pinThisThread(cores); };

    // The host's other threads, at normal priority.
    BadReads setterBad, readerBad, audioBad;
    std::atomic<int> setterSets{0}, readerPasses{0};
    std::atomic<bool> helpersPinned{true};
    Joined helpers;
    helpers.start([&] {
        if (!pinHere()) helpersPinned = false;
        for (size_t n = 0; !helpers.stopping(); ++n) {
            const size_t v = n % kSetterList.values.size();
            e->setParameter(e, kSetterList.index, kSetterList.values[v]);
            Expectations::readOwn(e, kSetterList.index, expect.setter[v], setterBad);
            setterSets.fetch_add(1, std::memory_order_relaxed);
            if (c.setterPauseMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(c.setterPauseMicros));
        }
    });
    helpers.start([&] {
        if (!pinHere()) helpersPinned = false;
        while (!helpers.stopping()) {
            expect.readAll(e, count, readerBad);
            readerPasses.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // The audio thread begins beside threads that have set and read.
    while (setterSets.load() == 0 || readerPasses.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The host's audio thread: a thread of its own, so its priority and processors end with it.
    StallGuard stalls;
    int audioRefusal = 0;
    bool audioPinned = false;
    TimeProbe probe;
    const ThreadActivity activity = watchThread([&] {
        // Watched only inside each block's span below: pinning, priority and sleeps are the test's.
        detail::tWatched = false;
        audioPinned = pinHere();
        audioRefusal = raiseToAudioPriority();
        if (!audioPinned || audioRefusal != 0) return;
        stalls.enter();
        const auto pause = std::chrono::microseconds(int64_t(c.block) * 1000000 / int64_t(kProbingHostRate));
        const Expectations::Read* own = nullptr;
        int32_t ownIndex = -1;
        probe.reads = [&] {
            Expectations::readOwn(e, ownIndex, *own, audioBad);
            expect.readAll(e, count, audioBad);
        };
        for (int b = 0; b < c.blocks; ++b) {
            const size_t l = size_t(b) % kAudioListCount;
            const size_t v = size_t(b) / kAudioListCount % kAudioLists[l].values.size();
            own = &expect.audio[l][v];
            ownIndex = kAudioLists[l].index;
            detail::tWatched = true;
            e->setParameter(e, ownIndex, kAudioLists[l].values[v]);
            if (c.where == AudioReads::BetweenBlocks) {
                probe.reads();
            } else {
                tArmedProbe = &probe;
            }
            live->process(1);
            tArmedProbe = nullptr;
            detail::tWatched = false;
            stalls.played();
            std::this_thread::sleep_for(pause);
        }
        stalls.leave();
    });
    helpers.stop();

    ASSERT_TRUE(audioPinned && helpersPinned) << "could not pin the threads to the case's processors";
    ASSERT_EQ(audioRefusal, 0) << "SCHED_FIFO refused on the audio thread: " << std::strerror(audioRefusal);
    EXPECT_TRUE(activity.clean()) << "inside the plug-in's calls on the audio thread: " << activity.describe();
    if (c.where == AudioReads::InsideGetTime) {
        EXPECT_EQ(probe.runs, c.blocks) << "every block asks the host's time";
    }
    EXPECT_EQ(audioBad.count, 0) << audioBad.describe("audio thread");
    EXPECT_EQ(setterBad.count, 0) << setterBad.describe("setting thread");
    EXPECT_EQ(readerBad.count, 0) << readerBad.describe("reading thread");
    if (stalls.demoted()) {
        std::printf("the audio thread played no block for %lld s and went on at normal priority\n",
                    static_cast<long long>(kStallLimit.count()));
    }
    std::printf("%d blocks beside %d sets of DelayT1 and %d reads of every parameter\n", stalls.blocks(),
                setterSets.load(), readerPasses.load());
}

INSTANTIATE_TEST_SUITE_P(CoresAndBlocks, ReadsBesideWriters, ::testing::ValuesIn(kReadsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tapestrine::test
