// The effect calls its host only while it holds no lock of its own: a host's callback may wait for
// another of its threads that reads the program names or saves the chunk, which take that lock.
// The host here does exactly that in every callback (HostLockWatch) and tells the host tempo, while
// the effect is driven the ways that ask the host something: the TimeMode and Tempo rules before
// the first block and while suspended, a name read that applies another thread's waiting change,
// program loads and renames, blocks in Sync mode, learned controllers of TimeMode and Tempo; and
// two host threads that set TimeMode at once are each asked again afterwards. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "effect/engine_gate.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_lock_watch.h"
#include "tests/effect/midi_fixture.h"

namespace {

class HostCallsLock : public EffectTest {
protected:
    HostCallsLock() {
        waiting = new WaitingEffect(host.callback());
        effect = waiting;
        setHostTempo(100.0);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    }
    float tempoInUse() { return effect->getParameterInternal(kCurrentTempoProcess); }

    WaitingEffect* waiting = nullptr;
};

TEST_F(HostCallsLock, NoHostCallWhileTheLockIsHeldAndNoReadOfAnotherThreadWaitsForOne) {
    // This thread also runs the blocks: a call it makes while a block is in progress is a block's.
    std::atomic<int> callsInsideBlocks{0};
    host.setOnCall([&](const HostCall&) {
        if (effect->getEngine().processingBusy.load() != 0) ++callsInsideBlocks;
    });
    HostLockWatch watch(host, *effect);
    dispatch(effMainsChanged, 0, 1);

    // Before the first block: the TimeMode rule asks for the tempo before it takes the lock.
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(tempoInUse(), 100.0f);
    setHostTempo(110.0);
    set(kCurrentTempo, 0.5f);
    processBlocks(1);
    EXPECT_EQ(tempoInUse(), 110.0f);

    // Suspended: the same from a change of mode.
    dispatch(effMainsChanged, 0, 0);
    set(kTimeTempoSync, 0.0f);
    setHostTempo(90.0);
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(tempoInUse(), 90.0f);

    // A name read applies another thread's waiting Tempo change in Sync once it has let go of the
    // lock, having asked the host's tempo with nothing held.
    setHostTempo(95.0);
    waiting->leaveForOwner(kCurrentTempo, 0.5f);
    char name[kVstMaxProgNameLen + 1] = {};
    dispatch(effGetProgramName, 0, 0, name);
    EXPECT_EQ(tempoInUse(), 95.0f);
    dispatch(effMainsChanged, 0, 1);
    processBlocks(1);
    EXPECT_EQ(tempoInUse(), 95.0f);

    // Program loads, renames and saves, between blocks that ask for the tempo.
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    EXPECT_EQ(dispatch(effSetChunk, 0, size, const_cast<uint8_t*>(chunk.data())), 0);
    char rename[] = "Renamed by the host";
    dispatch(effSetProgramName, 0, 0, rename);
    processBlocks(2);

    // Learned controllers of TimeMode and Tempo: their events ask before they enter the engine.
    effect->getMidiMap()->learn(kTimeTempoSync, 20);
    effect->getMidiMap()->learn(kCurrentTempo, 21);
    setHostTempo(120.0);
    EventList events({{0xB0, 20, 0}, {0xB0, 20, 127}, {0xB0, 21, 64}});
    dispatch(effProcessEvents, 0, 0, events.list());
    EXPECT_EQ(tempoInUse(), 120.0f);
    dispatch(effMainsChanged, 0, 0);

    EXPECT_EQ(callsInsideBlocks.load(), 0);
    EXPECT_GT(watch.watched(), 5u);
    EXPECT_EQ(watch.callsUnderLock(), std::vector<VstInt32>{});
    EXPECT_EQ(watch.readsThatHung(), std::vector<VstInt32>{});
    EXPECT_GT(host.count(audioMasterGetTime), 0u);
    EXPECT_GT(host.count(audioMasterUpdateDisplay), 0u);
}

// A host that answers the time by setting the tempo on the same thread (a host script, say) is
// asked once: the change made inside the answer does not ask again, so the calls do not recurse.
TEST_F(HostCallsLock, AHostThatSetsTheTempoInsideItsTimeAnswerIsAskedOnce) {
    dispatch(effMainsChanged, 0, 1);
    int depth = 0;
    int asked = 0;
    host.setOnCall([&](const HostCall& call) {
        if (call.opcode != audioMasterGetTime || depth >= 8) return;
        ++asked;
        ++depth;
        set(kCurrentTempo, 0.5f);
        --depth;
    });
    set(kTimeTempoSync, 1.0f);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(effect->getParameterInternal(kTimeTempoSync), 1.0f);
    // The inner change could not ask; the block start does, before its block.
    host.setOnCall(nullptr);
    processBlocks(1);
    EXPECT_EQ(tempoInUse(), 100.0f);
}

// Timing changes from every thread at once: the audio thread sends learned TimeMode and Tempo
// controllers with its blocks, a host thread sets TimeMode, Tempo and a delay, reads the name and
// saves, and now and then suspends and resumes. Each owner hands its answer of the host's tempo
// to the rules it runs (ThreadSanitizer checks the hand-over); none calls the host under the lock,
// and once the threads are done the tempo in use is the host's and the host reads back what is
// in use.
TEST_F(HostCallsLock, TimingChangesFromEveryThreadAtOnce) {
    setHostTempo(97.0);
    dispatch(effMainsChanged, 0, 1);
    effect->getMidiMap()->learn(kTimeTempoSync, 20);
    effect->getMidiMap()->learn(kCurrentTempo, 21);
    set(kOnOffTap0 + 1, 1.0f);
    AEffect* e = effect->getAeffect();
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> l(64, 0.1f), r(64, -0.1f);
        float* io[2] = {l.data(), r.data()};
        for (int block = 0; !stop.load(); ++block) {
            EventList events({{0xB0, 20, uint8_t(block % 3 ? 127 : 64)}, {0xB0, 21, uint8_t(block % 128)}});
            e->dispatcher(e, effProcessEvents, 0, 0, events.list(), 0.0f);
            e->processReplacing(e, io, io, 64);
            blocks.fetch_add(1);
        }
    });
    char name[kVstMaxProgNameLen + 1] = {};
    for (int round = 0; round < 400; ++round) {
        set(kTimeTempoSync, round % 2 ? 1.0f : 0.5f);
        set(kCurrentTempo, float(round % 10) / 10.0f);
        set(kDelayTimeTap0 + 1, float(round % 7) / 7.0f);
        dispatch(effGetProgramName, 0, 0, name);
        void* data = nullptr;
        EXPECT_GT(dispatch(effGetChunk, 0, 0, &data), 0);
        if (round % 50 == 49) {
            dispatch(effMainsChanged, 0, 0);
            set(kTimeTempoSync, 1.0f);
            dispatch(effMainsChanged, 0, 1);
        }
    }
    while (blocks.load() < 100) std::this_thread::yield();
    stop.store(true);
    audio.join();

    set(kTimeTempoSync, 1.0f);
    processBlocks(2);
    EXPECT_EQ(tempoInUse(), 97.0f);
    for (VstInt32 k = 0; k < kNumParams; ++k)
        EXPECT_EQ(effect->getParameter(k), effect->getParameterInternal(k)) << parameterIndexName(k);
}

// Two host threads (a GUI thread and an automation thread, say) that set TimeMode at the same
// moment while no block runs: afterwards each of them is still asked the host's tempo when it
// sets TimeMode again, so neither is left behind as one that is inside a question already.
TEST_F(HostCallsLock, TwoThreadsAskingAtOnceAreEachAskedAgainAfterwards) {
    constexpr int kRounds = 20;
    dispatch(effMainsChanged, 0, 1);
    std::mutex mutex;
    std::map<std::thread::id, int> asks;
    host.setOnCall([&](const HostCall& call) {
        if (call.opcode != audioMasterGetTime) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++asks[std::this_thread::get_id()];
        }
        // Keeps the one thread inside its question while the other asks too.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    });
    auto asksOf = [&](std::thread::id id) {
        std::lock_guard<std::mutex> lock(mutex);
        return asks[id];
    };

    // Rounds 1..kRounds: both threads at once; round kRounds + 1: the first alone, then the second.
    std::atomic<int> go{0};
    std::atomic<int> done{0};
    auto worker = [&](int me) {
        for (int round = 1; round <= kRounds + 2; ++round) {
            while (go.load() < round) std::this_thread::yield();
            if (round <= kRounds || round == kRounds + 1 + me) set(kTimeTempoSync, round % 2 ? 1.0f : 0.9f);
            ++done;
        }
    };
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    for (int round = 1; round <= kRounds; ++round) {
        go.store(round);
        while (done.load() < 2 * round) std::this_thread::yield();
    }
    const int firstBefore = asksOf(first.get_id());
    const int secondBefore = asksOf(second.get_id());
    go.store(kRounds + 1);
    while (done.load() < 2 * (kRounds + 1)) std::this_thread::yield();
    go.store(kRounds + 2);
    while (done.load() < 2 * (kRounds + 2)) std::this_thread::yield();
    const std::thread::id firstId = first.get_id();
    const std::thread::id secondId = second.get_id();
    first.join();
    second.join();
    host.setOnCall(nullptr);
    EXPECT_EQ(asksOf(firstId), firstBefore + 1);
    EXPECT_EQ(asksOf(secondId), secondBefore + 1);
}

}  // namespace
