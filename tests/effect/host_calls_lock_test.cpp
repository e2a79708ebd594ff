// The effect calls its host only while it holds no lock of its own: a host's callback may wait for
// another of its threads that reads the program names or saves the chunk, which take that lock.
// The host here does exactly that in every callback (HostLockWatch) and tells the host tempo, while
// the effect is driven the ways that ask the host something: the TimeMode and Tempo rules before
// the first block and while suspended, a name read that applies another thread's waiting change,
// program loads and renames, blocks in Sync mode. Run under ThreadSanitizer (label "threads").
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "effect/engine_gate.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_lock_watch.h"

namespace {

// An effect whose waiting changes the test can fill, as other threads fill them while the engine
// is held elsewhere.
class WaitingEffect : public VEK417 {
public:
    explicit WaitingEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {}
    void leaveForOwner(VstInt32 index, float value) { pendingChanges.leave(index, value); }
};

class HostCallsLock : public EffectTest {
protected:
    HostCallsLock() {
        waiting = new WaitingEffect(host.callback());
        effect = waiting;
        setHostTempo(100.0);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    }
    void setHostTempo(double bpm) {
        VstTimeInfo info{};
        info.sampleRate = 44100.0;
        info.tempo = bpm;
        info.flags = kVstTempoValid;
        host.setTimeInfo(info);
    }
    void set(VstInt32 index, float value) {
        AEffect* e = effect->getAeffect();
        e->setParameter(e, index, value);
    }
    void processBlocks(int blocks) {
        std::vector<float> l(64, 0.1f), r(64, -0.1f);
        float* io[2] = {l.data(), r.data()};
        AEffect* e = effect->getAeffect();
        for (int b = 0; b < blocks; ++b) e->processReplacing(e, io, io, 64);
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

    // A name read lets go of the lock after applying another thread's Tempo change in Sync: that
    // rule may not ask the host, so the parameter's tempo holds until the next block start asks.
    waiting->leaveForOwner(kCurrentTempo, 0.5f);
    char name[kVstMaxProgNameLen + 1] = {};
    dispatch(effGetProgramName, 0, 0, name);
    EXPECT_EQ(tempoInUse(), 190.0f);
    dispatch(effMainsChanged, 0, 1);
    processBlocks(1);
    EXPECT_EQ(tempoInUse(), 90.0f);

    // Program loads, renames and saves, between blocks that ask for the tempo.
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    EXPECT_EQ(dispatch(effSetChunk, 0, size, const_cast<uint8_t*>(chunk.data())), 0);
    char rename[] = "Renamed by the host";
    dispatch(effSetProgramName, 0, 0, rename);
    processBlocks(2);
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

}  // namespace
