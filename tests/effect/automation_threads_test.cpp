// Host automation through setParameter against the engine's other users. Many hosts call
// setParameter on their audio thread between two blocks, so it must never wait for a program load,
// a rate change or a rule run on another thread; and a change made while blocks run must be heard
// in the block that follows it. Whether a call waited is told by the gate (tests/effect/gate_takes.h),
// never by how long it took. Run under ThreadSanitizer (label "threads").
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "effect/engine_gate.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/gate_takes.h"

namespace {

using tapestrine::effect::GateHold;
using tapestrine::effect::GateLock;

class AutomationThreads : public EffectTest {
protected:
    AEffect* start(float rate = 44100.0f) {
        gated = new GateEffect(host.callback());
        effect = gated;
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        dispatch(effMainsChanged, 0, 1);
        return effect->getAeffect();
    }
    // One block of `frames` frames of a sine on this thread, its output appended to `kept`; answers
    // whether the output equals the input bit for bit.
    bool processBlock(VstInt32 frames = 64, std::vector<float>* kept = nullptr) {
        const size_t n = static_cast<size_t>(frames);
        std::vector<float> inL(n), inR(n), outL(n), outR(n);
        for (size_t i = 0; i < inL.size(); ++i) {
            inL[i] = 0.25f * std::sin(0.05f * float(i + 1));
            inR[i] = -0.5f * inL[i];
        }
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        AEffect* e = effect->getAeffect();
        e->processReplacing(e, in, out, frames);
        if (kept) {
            kept->insert(kept->end(), outL.begin(), outL.end());
            kept->insert(kept->end(), outR.begin(), outR.end());
        }
        return inL == outL && inR == outR;
    }
    // setParameter on a thread of its own (the host's audio thread) while this thread keeps what
    // it took of the gate: true when it returned without a take of the gate that waits for this
    // thread. `letGo` gives the gate back either way.
    bool setReturnsWithoutWaiting(VstInt32 index, float value, const std::function<void()>& letGo) {
        AEffect* e = effect->getAeffect();
        return returnsWithoutWaiting(
            gated->engineGate(), [&] { e->setParameter(e, index, value); }, letGo);
    }

    GateEffect* gated = nullptr;
};

// What another thread holds while the host automates, and whether blocks were running then.
struct HeldCase {
    const char* name;
    bool hold;  // a rate change or program load (else a rule run)
    bool blocksRan;
};

TEST_F(AutomationThreads, SetParameterNeverWaitsForAnotherThreadAtTheEngine) {
    const HeldCase cases[] = {
        {"rule run, no block yet", false, false},
        {"hold, no block yet", true, false},
        {"rule run, blocks running", false, true},
        {"hold, blocks running", true, true},
    };
    for (const HeldCase& row : cases) {
        SCOPED_TRACE(row.name);
        AEffect* e = start();
        if (row.blocksRan) processBlock();
        std::optional<GateLock> lock;
        std::optional<GateHold> hold;
        if (row.hold) {
            hold.emplace(gated->engineGate());
        } else {
            lock.emplace(gated->engineGate());
        }
        EXPECT_TRUE(setReturnsWithoutWaiting(kGainTap0 + 2, 0.7f, [&] {
            lock.reset();
            hold.reset();
        }));
        // The host reads its value back at once in every case.
        EXPECT_EQ(e->getParameter(e, kGainTap0 + 2), 0.7f);
        // Without blocks the thread that had the gate showed it as it let go (the next block applies
        // it); with blocks the next one applies it.
        if (row.blocksRan) processBlock();
        EXPECT_EQ(effect->getParameterInternal(kGainTap0 + 2), 0.7f);
        EXPECT_EQ(savedProgram()[kGainTap0 + 2], 0.7f);
        closeEffect();
    }
}

TEST_F(AutomationThreads, ATryHoldOwnsTheEngineOnlyWhenNoBlockCanRun) {
    // What setParameter tries before it runs the rules itself: the gate and a quiet hold without
    // waiting, only while suspended (once resumed a block may start at any moment). Refused, it takes
    // nothing, and a block is never kept out by it.
    enum class Before {
        Suspended,
        Nothing,
        BlocksRan,
        OtherThreadHoldsTheGate,
        OwnQuietHold,
        OwnStalledHold,
        BlockInProgress
    };
    struct Case {
        const char* name;
        Before before;
        bool owns;
    };
    const Case cases[] = {
        {"suspended", Before::Suspended, true},
        {"resumed, before the first block", Before::Nothing, false},
        {"blocks running", Before::BlocksRan, false},
        {"another thread holds the gate", Before::OtherThreadHoldsTheGate, false},
        {"inside this thread's quiet hold", Before::OwnQuietHold, true},
        {"inside this thread's hold that a block outlasted", Before::OwnStalledHold, false},
        {"a block or its events in progress", Before::BlockInProgress, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        start();
        tapestrine::effect::EngineGate& gate = gated->engineGate();
        tapestrine::dsp::EngineState& engine = effect->getEngine();
        std::atomic<bool> taken{false}, letGo{false};
        std::optional<std::thread> other;
        std::optional<GateHold> hold;
        switch (row.before) {
            case Before::Suspended:
                dispatch(effMainsChanged, 0, 0);
                break;
            case Before::Nothing:
                break;
            case Before::BlocksRan:
                processBlock();
                break;
            case Before::OtherThreadHoldsTheGate:
                other.emplace([&] {
                    const GateLock lock(gate);
                    taken.store(true);
                    while (!letGo.load()) std::this_thread::yield();
                });
                while (!taken.load()) std::this_thread::yield();
                break;
            case Before::OwnQuietHold:
                hold.emplace(gate);
                ASSERT_TRUE(hold->quiet());
                break;
            case Before::OwnStalledHold:
                engine.processingBusy.store(1);  // a block that runs past the hold's wait
                hold.emplace(gate);
                ASSERT_FALSE(hold->quiet());
                break;
            case Before::BlockInProgress:
                engine.processingBusy.store(1);
                break;
        }
        const bool owns = gate.tryHold();
        EXPECT_EQ(owns, row.owns);
        if (owns) gate.release();
        // Nothing of a refused try stays behind: the engine is held only by a hold of the test's.
        EXPECT_EQ(engine.engineHeld.load(), hold ? 1 : 0);
        EXPECT_EQ(gate.heldByThisThread(), hold.has_value());
        hold.reset();
        engine.processingBusy.store(0);
        letGo.store(true);
        if (other) other->join();
        EXPECT_EQ(engine.engineHeld.load(), 0);
        EXPECT_FALSE(gate.heldByThisThread());
        closeEffect();
    }
}

TEST_F(AutomationThreads, AChangeBetweenBlocksReachesTheBlockThatFollows) {
    // The same blocks with and without a change between the third and the fourth: the first three
    // are the same, the fourth already differs, and the host reads the value back at once.
    struct Case {
        VstInt32 index;
        float value;
    };
    for (const Case row : {Case{kOutputGain, 0.0f}, Case{kOutputGain, 1.0f}}) {
        for (VstInt32 frames : {1, 64}) {
            SCOPED_TRACE(testing::Message()
                         << parameterIndexName(row.index) << " " << row.value << ", " << frames << " frames");
            std::vector<float> outputs[2];
            for (int changed = 0; changed < 2; ++changed) {
                AEffect* e = start();
                for (int block = 0; block < 4; ++block) {
                    if (block == 3 && changed) {
                        e->setParameter(e, row.index, row.value);
                        EXPECT_EQ(e->getParameter(e, row.index), row.value);
                    }
                    processBlock(frames, &outputs[changed]);
                }
                closeEffect();
            }
            ASSERT_EQ(outputs[0].size(), outputs[1].size());
            const size_t before = outputs[0].size() / 4 * 3;
            EXPECT_TRUE(std::equal(outputs[0].begin(), outputs[0].begin() + before, outputs[1].begin()));
            EXPECT_FALSE(std::equal(outputs[0].begin() + before, outputs[0].end(), outputs[1].begin() + before));
        }
    }
}

TEST_F(AutomationThreads, AutomationOnTheAudioThreadAgainstChunkLoadsAndRateChanges) {
    // The host's audio thread automates three parameters between its blocks while its other
    // thread loads two banks in turn and changes the rate, with and without a suspend around it.
    AEffect* e = start();
    std::vector<uint8_t> banks[2];
    for (int b = 0; b < 2; ++b) {
        e->setParameter(e, kLinkTap0 + 3, float(b));
        e->setParameter(e, kDelayTimeTap0 + 1, b ? 0.3f : 0.6f);
        void* data = nullptr;
        const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
        banks[b].assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    const VstInt32 automated[] = {kGainTap0, kOutputMix, kCutFilter0 + 3};

    // The audio thread's takes of the gate that wait (for a load or a rate change): there must be none.
    GateTakes takes(gated->engineGate());
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        takes.countThisThread();
        std::vector<float> left(256), right(256);
        float* channels[2] = {left.data(), right.data()};
        for (int block = 0; !stop.load(); ++block) {
            for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = 0.2f * std::sin(0.01f * float(i + block));
            e->processReplacing(e, channels, channels, VstInt32(left.size()));
            for (float x : left) finite = finite && std::isfinite(x);
            for (size_t k = 0; k < std::size(automated); ++k)
                e->setParameter(e, automated[k], float((block + k) % 100) / 100.0f);
            blocks.fetch_add(1);
        }
    });
    std::thread hostThread([&] {
        for (int round = 0; round < 8; ++round) {
            const int reached = blocks.load();
            while (blocks.load() < reached + 2) std::this_thread::yield();
            e->dispatcher(e, effSetChunk, 0, VstIntPtr(banks[round % 2].size()), banks[round % 2].data(), 0.0f);
            const float rate = round % 2 ? 44100.0f : 96000.0f;
            if (round % 4 < 2) {
                e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
                e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
                e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
            } else {
                e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
            }
        }
    });
    hostThread.join();
    // Automation after the last load and rate change, then blocks that take it over.
    const int reached = blocks.load();
    while (blocks.load() < reached + 3) std::this_thread::yield();
    stop.store(true);
    audio.join();

    EXPECT_TRUE(finite.load());
    EXPECT_EQ(takes.takes(), 0) << "the audio thread's automation waited at the gate";
    processBlock();
    for (VstInt32 k : automated) {
        EXPECT_EQ(e->getParameter(e, k), effect->getParameterInternal(k)) << parameterIndexName(k);
        EXPECT_EQ(effect->getCurrentPreset()->values[k], effect->getParameterInternal(k)) << parameterIndexName(k);
    }
    EXPECT_EQ(effect->getStatus(), tapestrine::dsp::kStatusRunning);
    EXPECT_EQ(effect->getEngine().effectReady.load(), 1);
}

// An effect whose audio thread can be stalled inside a block: the reset the test requests runs in
// the next block, and stays there until the test lets it go, as a block does on a machine that
// stalls its audio thread.
class StallingEffect : public VEK417 {
public:
    explicit StallingEffect(audioMasterCallback audioMaster) : VEK417(audioMaster, makeVEK417Editor) {}
    void reinitDsp() override {
        if (std::this_thread::get_id() == audioThread.load() && stallNext.exchange(false)) {
            stalled.store(true);
            while (!letGo.load()) std::this_thread::yield();
            stalled.store(false);
        }
        VEK417::reinitDsp();
    }
    std::atomic<std::thread::id> audioThread{};
    std::atomic<bool> stallNext{false};
    std::atomic<bool> letGo{false};
    std::atomic<bool> stalled{false};
};

TEST_F(AutomationThreads, AProgramLoadDuringAStalledBlockTakesEffectAfterIt) {
    // The audio thread stalls inside a block until the host's load of a bank has returned: the
    // load gives up waiting for the block, so it may not touch what the block uses (under
    // ThreadSanitizer a rule run meanwhile would be reported). The bank's program reads back at once
    // and, once the block has ended, is in effect as if it had been loaded between two blocks.
    auto* stalling = new StallingEffect(host.callback());
    effect = stalling;
    AEffect* e = effect->getAeffect();
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effMainsChanged, 0, 1);
    e->setParameter(e, kTimeTempoSync, 1.0f);  // Sync: every block stores its tempo and delays
    const VstInt32 loaded[] = {kGainTap0 + 2, kOutputMix, kCutFilter0 + 3, kTypeFilter0 + 1};
    const float bankValues[] = {0.7f, 0.3f, 0.8f, 3.0f / 7.0f};
    const float before[] = {0.2f, 0.9f, 0.1f, 0.0f};
    for (size_t k = 0; k < std::size(loaded); ++k) e->setParameter(e, loaded[k], bankValues[k]);
    void* data = nullptr;
    const VstIntPtr size = e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f);
    const std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    // The program a load between two blocks leaves.
    ASSERT_EQ(e->dispatcher(e, effSetChunk, 0, size, const_cast<uint8_t*>(bank.data()), 0.0f), 0);
    const tapestrine::Preset& program = *effect->getCurrentPreset();
    const std::vector<float> expected(program.values, program.values + kNumParams);
    for (size_t k = 0; k < std::size(loaded); ++k) e->setParameter(e, loaded[k], before[k]);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        stalling->audioThread.store(std::this_thread::get_id());
        std::vector<float> left(256), right(256);
        float* channels[2] = {left.data(), right.data()};
        while (!stop.load()) {
            for (size_t i = 0; i < left.size(); ++i) left[i] = right[i] = 0.2f * std::sin(0.01f * float(i));
            e->processReplacing(e, channels, channels, VstInt32(left.size()));
            blocks.fetch_add(1);
        }
    });
    while (blocks.load() < 2) std::this_thread::yield();
    stalling->stallNext.store(true);
    effect->requestReset(true);
    while (!stalling->stalled.load()) std::this_thread::yield();
    // The block stays stalled until the load has returned: a load that waited for it would never
    // return.
    EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, size, const_cast<uint8_t*>(bank.data()), 0.0f), 0);
    // Still inside the stalled block, which plays what it had: the bank's values wait for the next
    // block start, and read back already as that block will play them.
    ASSERT_TRUE(stalling->stalled.load());
    for (size_t k = 0; k < std::size(loaded); ++k) {
        EXPECT_EQ(effect->getParameterInternal(loaded[k]), bankValues[k]) << parameterIndexName(loaded[k]);
        EXPECT_EQ(e->getParameter(e, loaded[k]), bankValues[k]) << parameterIndexName(loaded[k]);
    }
    stalling->letGo.store(true);
    while (stalling->stalled.load()) std::this_thread::yield();
    const int reached = blocks.load();
    while (blocks.load() < reached + 3) std::this_thread::yield();
    stop.store(true);
    audio.join();

    for (size_t k = 0; k < std::size(loaded); ++k) {
        EXPECT_EQ(effect->getParameterInternal(loaded[k]), bankValues[k]) << parameterIndexName(loaded[k]);
        EXPECT_EQ(e->getParameter(e, loaded[k]), bankValues[k]) << parameterIndexName(loaded[k]);
    }
    for (VstInt32 k = 0; k < kNumParams; ++k)
        EXPECT_EQ(effect->getCurrentPreset()->values[k], expected[size_t(k)]) << parameterIndexName(k);
    EXPECT_EQ(effect->getStatus(), tapestrine::dsp::kStatusRunning);
}

// Counts, per thread, the passes over waiting changes that the engine gate makes on that thread.
thread_local int passesOnThisThread = 0;

class PassCountingEffect : public GateEffect {
public:
    using GateEffect::GateEffect;

protected:
    void applyWaitingChanges(const tapestrine::effect::HostTempoAnswer* asked) noexcept override {
        ++passesOnThisThread;
        GateEffect::applyWaitingChanges(asked);
    }
};

TEST_F(AutomationThreads, AnAudioThreadCallMakesOnePassHoweverFastOthersLeaveChanges) {
    // Between a resume and the first block the host's audio thread, automating, may become the
    // engine's owner and apply the changes other threads left. One thread floods setParameter,
    // another suspends and resumes: each call of the audio thread makes one pass over what waits
    // (each waiting value at most once), never a second one for what arrived meanwhile.
    auto* counting = new PassCountingEffect(host.callback());
    gated = counting;
    effect = gated;
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effMainsChanged, 0, 1);
    AEffect* e = effect->getAeffect();
    std::atomic<bool> done{false};
    std::atomic<int> floods{0}, switches{0};
    std::thread flood([&] {
        for (int i = 0; !done.load(); ++i) {
            e->setParameter(e, kGainTap0 + i % 8, float(i % 10) / 10.0f);
            floods.fetch_add(1);
        }
    });
    std::thread mains([&] {
        for (int i = 0; !done.load(); ++i) {
            e->dispatcher(e, effMainsChanged, 0, i % 2, nullptr, 0.0f);
            switches.fetch_add(1);
        }
    });
    // On until this thread has made its calls, passes among them, beside both other threads.
    const int floodsBefore = floods.load(), switchesBefore = switches.load();
    int calls = 0, callsWithAPass = 0, mostPasses = 0;
    for (int i = 0; i < 2000 || callsWithAPass < 50 || floods.load() < floodsBefore + 2000 ||
                    switches.load() < switchesBefore + 20;
         ++i) {
        const int before = passesOnThisThread;
        e->setParameter(e, kPanTap0 + i % 8, float(i % 5) / 5.0f);
        mostPasses = std::max(mostPasses, passesOnThisThread - before);
        callsWithAPass += passesOnThisThread > before;
        ++calls;
    }
    done.store(true);
    flood.join();
    mains.join();
    EXPECT_LE(mostPasses, 1) << "over " << calls << " calls, " << callsWithAPass << " with a pass";
    // The last of the changes reaches the engine with the next owner.
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    e->setParameter(e, kPanTap0, 0.25f);
    EXPECT_EQ(effect->getParameterInternal(kPanTap0), 0.25f);
}

TEST_F(AutomationThreads, TextsAndReadBacksWhileTheBlocksApplyTheChanges) {
    // While blocks run, the audio thread applies the host's changes; the editor meanwhile reads
    // every text and read-back of the parameters being changed.
    AEffect* e = start();
    e->setParameter(e, kTimeTempoSync, 0.5f);  // Tempo: the delays follow notes
    const VstInt32 changed[] = {kWidthTap0 + 1, kDelayTimeTap0 + 1, kCurrentNote, kCurrentTempo, kGainTap0 + 1};
    AudioThread audio(e, 64);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread editorThread([&] {
        char text[64] = {};
        while (!done.load()) {
            for (VstInt32 k : changed) {
                e->dispatcher(e, effGetParamDisplay, k, 0, text, 0.0f);
                (void)effect->getParameterInternal(k);
            }
            for (VstInt32 k = kNumParams; k <= kAllParams; ++k) (void)e->getParameter(e, k);
            reads.fetch_add(1);
        }
    });
    // On until the blocks have taken changes while the editor read them.
    const uint64_t blocksBefore = audio.blocks();
    const int readsBefore = reads.load();
    for (int i = 0; i < 1000 || audio.blocks() < blocksBefore + 50 || reads.load() < readsBefore + 50; ++i) {
        for (VstInt32 k : changed) e->setParameter(e, k, float((i * 7 + k) % 10) / 10.0f);
    }
    done.store(true);
    editorThread.join();
    audio.waitBlocks(1);
    audio.stop();
    EXPECT_TRUE(audio.outputFinite());
    for (VstInt32 k : changed) EXPECT_EQ(e->getParameter(e, k), effect->getParameterInternal(k)) << k;
}

TEST_F(AutomationThreads, TextsWhileAnotherThreadChangesTheRate) {
    // Host threads against each other: one changes the rate, the other reads the delay texts and
    // the rate's read-backs; every text is one of the two rates' texts.
    AEffect* e = start();
    e->setParameter(e, kDelayTimeTap0, 0.25f);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        char text[64] = {};
        while (!done.load()) {
            e->dispatcher(e, effGetParamDisplay, kDelayTimeTap0, 0, text, 0.0f);
            EXPECT_STREQ(text, "2000") << "a quarter of the eight-second line at either rate";
            const float length = e->getParameter(e, kBufferSize);
            EXPECT_TRUE(length == 352800.0f || length == 768000.0f) << length;
            (void)e->getParameter(e, kSampleRate);
        }
    });
    for (int i = 0; i < 6; ++i) e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, i % 2 ? 44100.0f : 96000.0f);
    done.store(true);
    reader.join();
}

}  // namespace
