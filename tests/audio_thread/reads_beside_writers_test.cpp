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
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"
#include "tests/audio_thread/probing_host.h"
#include "tests/audio_thread/thread_watch.h"

namespace tapestrine::test {
namespace {

constexpr size_t kTextBytes = 256;  // room for a plug-in that writes past the nominal limit
constexpr int kAudioPriorityAboveMinimum = 10;
// How long the audio thread may play no block before it goes on at normal priority (StallGuard): only a
// wait for a lower-priority thread on its core stops a real-time thread that long.
constexpr auto kStallLimit = std::chrono::seconds(10);

// Each writer's parameter and the values it sets, in turn. The setting thread's comes first, then the
// audio thread's in the order of its first sets: the states the reference sweeps follow that order.
struct SetList {
    int32_t index;
    std::vector<float> values;
};
const SetList kSetterList{kDelayTimeTap0, {0.03125f, 0.0625f, 0.09375f, 0.125f}};
const SetList kAudioLists[] = {{kOutputMix, {0.2f, 0.35f, 0.8f}}, {kDelayTimeTap0 + 1, {0.05f, 0.1f, 0.15f}}};
constexpr size_t kAudioListCount = sizeof kAudioLists / sizeof kAudioLists[0];

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void readText(AEffect* e, int32_t index, char (&text)[kTextBytes]) noexcept {
    text[0] = '\0';
    e->dispatcher(e, effGetParamDisplay, index, 0, text, 0.0f);
    text[kTextBytes - 1] = '\0';
}

// The first read on one thread that broke a check, and how many did, kept without allocating: the audio
// thread's is written while it is watched. Read once the thread has ended.
struct BadReads {
    int count = 0;
    const char* check = nullptr;
    int32_t index = -1;
    float value = 0.0f;
    float expected = 0.0f;
    char text[kTextBytes] = {};
    char expectedText[kTextBytes] = {};

    void note(const char* what, int32_t at, float read, const char* shown, float want, const char* wantText) noexcept {
        if (count++ > 0) return;
        check = what;
        index = at;
        value = read;
        expected = want;
        copyText(text, shown);
        copyText(expectedText, wantText);
    }

    static void copyText(char (&to)[kTextBytes], const char* from) noexcept {
        const size_t length = strnlen(from, kTextBytes - 1);
        std::memcpy(to, from, length);
        to[length] = '\0';
    }

    std::string describe(const char* thread) const {
        if (count == 0) return std::string();
        std::string out = std::string(thread) + ": " + std::to_string(count) + " bad reads, the first " + check + ": " +
                          parameterIndexName(index) + " read " + std::to_string(value) + " \"" + text + "\"";
        if (expectedText[0] != '\0')
            out += " where its own set shows " + std::to_string(expected) + " \"" + expectedText + "\"";
        return out;
    }
};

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
            if (!isKnown(index, value, text)) bad.note("in no state the sets reach", index, value, text, 0.0f, "");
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

// The first `count` processors this process may run on, or fewer where it may not run on that many.
cpu_set_t firstProcessors(int count, int& found) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    found = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return chosen;
    for (int cpu = 0; cpu < CPU_SETSIZE && found < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++found;
        }
    return chosen;
}

int audioPriority() {
    return sched_get_priority_min(SCHED_FIFO) + kAudioPriorityAboveMinimum;
}

// 0 where a thread of this process may run SCHED_FIFO at the audio priority, else the error number.
int realTimeRefusal() {
    int refusal = 0;
    std::thread probe([&] {
        sched_param param{};
        param.sched_priority = audioPriority();
        refusal = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    });
    probe.join();
    return refusal;
}

// Threads that stop and are joined however the test ends, a failed assertion included.
class Joined {
public:
    ~Joined() { stop(); }
    void start(std::function<void()> work) { threads_.emplace_back(std::move(work)); }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }
    bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
    // Waits up to `time`; true once stopping.
    template <typename Duration>
    bool waitFor(Duration time) {
        std::unique_lock<std::mutex> lock(mutex_);
        return wake_.wait_for(lock, time, [this] { return stopping_.load(); });
    }

private:
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
};

// Bounds a run whose real-time thread waits for a lower-priority one on its core: after kStallLimit
// without a block played, that thread goes on at normal priority (and the run ends, slowly). It only
// ends a hang; what the plug-in did is judged by the watch and the reads.
class StallGuard {
public:
    StallGuard() {
        thread_.start([this] { guard(); });
    }

    // The audio thread, at real-time priority, unwatched: from enter() to leave() it may be demoted.
    void enter() {
        std::lock_guard<std::mutex> lock(mutex_);
        audio_ = pthread_self();
        inside_ = true;
    }
    void leave() {
        std::lock_guard<std::mutex> lock(mutex_);
        inside_ = false;
    }
    void played() noexcept { blocks_.fetch_add(1, std::memory_order_relaxed); }

    int blocks() const noexcept { return blocks_.load(); }
    bool demoted() const noexcept { return demoted_.load(); }

private:
    void guard() {
        int seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!thread_.waitFor(std::chrono::milliseconds(100))) {
            const int now = blocks_.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - since < kStallLimit || demoted_.load()) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            if (!inside_) continue;
            sched_param normal{};
            pthread_setschedparam(audio_, SCHED_OTHER, &normal);
            demoted_ = true;
        }
    }

    std::mutex mutex_;
    pthread_t audio_{};
    bool inside_ = false;  // audio_ names a live thread at real-time priority
    std::atomic<int> blocks_{0};
    std::atomic<bool> demoted_{false};
    Joined thread_;  // last: stopped and joined before the members it reads go
};

class ReadsBesideWriters : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(ReadsBesideWriters, AudioThreadNeverWaits) {
    const ReadsCase& c = GetParam();
    if (!watchThread([] {}).syscallsWatched) {
        GTEST_SKIP() << "system calls are not watched in this build (a sanitizer's, or not Linux x86-64)";
    }
    if (const int refusal = realTimeRefusal(); refusal != 0) {
        GTEST_SKIP() << "SCHED_FIFO refused: " << std::strerror(refusal);
    }
    int found = 0;
    const cpu_set_t cores = firstProcessors(c.cores, found);
    if (found < c.cores) {
        GTEST_SKIP() << "this process may run on " << found << " processors, the case needs " << c.cores;
    }

    Expectations expect;
    std::string error;
    ASSERT_TRUE(expectationsFor(c.block, expect, error)) << error;
    auto live = LoadedPlugin::open(c.block, error);
    ASSERT_NE(live, nullptr) << error;
    AEffect* e = live->effect();
    const int32_t count = live->parameters();
    ASSERT_EQ(size_t(count), expect.known.size());
    const auto pinHere = [&cores] { return pthread_setaffinity_np(pthread_self(), sizeof cores, &cores) == 0; };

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
        sched_param param{};
        param.sched_priority = audioPriority();
        audioRefusal = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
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
