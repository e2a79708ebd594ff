// What a host reads back and what a save writes follow what is in effect, with the threads of a
// real host at work. Run under ThreadSanitizer (label "threads").
// - A tempo ramp: the host's tempo moves every block, so every block ends by bringing the host's
//   values up to date; a host thread sets a parameter and reads it back until two more blocks have
//   passed, alone and with a second host thread automating another parameter meanwhile. Every read
//   must give the value set: a read-back never goes back to the older value.
// - Loads beside sets: one thread loads a program (each kind of load in turn) while a host thread
//   sets a parameter the load also sets; once both are done and a block has passed, the read-back,
//   the working value and the stored program hold one of the two values, all the same one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/audio_thread/sanitizer_build.h"
#include "tests/effect/audio_thread.h"
#include "tests/effect/effect_fixture.h"
#include "tests/effect/program_loads.h"

namespace {

// The sanitizer builds (several times slower, looking for unordered hand-overs rather than for a
// rate of faults) run fewer rounds of each.
#ifdef TAPESTRINE_SANITIZED
constexpr int kRoundsScale = 4;
#else
constexpr int kRoundsScale = 1;
#endif

class ReadBackThreads : public EffectTest {
protected:
    AEffect* start() {
        createEffect();
        setHostTempo(60.0);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
        return effect->getAeffect();
    }
    // Each block's question for the host's time moves its tempo on (60 to 199 BPM and round again).
    void rampTheHostTempoEveryBlock() {
        const std::function<void(const HostCall&)> previous = host.onCall();
        host.setOnCall([this, previous](const HostCall& call) {
            if (previous) previous(call);
            if (call.opcode == audioMasterGetTime) setHostTempo(60.0 + double(rampStep.fetch_add(1) % 140));
        });
    }
    std::atomic<int> rampStep{0};
};

TEST_F(ReadBackThreads, ReadBacksNeverGoBackDuringATempoRamp) {
    struct Case {
        VstInt32 index;      // set and read back by the host's first thread
        VstInt32 automated;  // set at 100 Hz by a second one, or -1
    };
    const Case cases[] = {{kAmtTap0, -1}, {kInputGain, -1}, {kAmtTap0, kOutputMix}, {kInputGain, kAmtTap0 + 3}};
    constexpr int kSets = 1000 / kRoundsScale;
    for (const Case& c : cases) {
        SCOPED_TRACE(parameterIndexName(c.index));
        closeEffect();
        AEffect* e = start();
        e->setParameter(e, kTimeTempoSync, 1.0f);
        e->setParameter(e, kOnOffTap0 + 1, 1.0f);
        rampTheHostTempoEveryBlock();
        AudioThread audio(e, 64);
        std::atomic<bool> done{false};
        std::thread automation([&] {
            for (int i = 0; c.automated >= 0 && !done.load(); ++i) {
                e->setParameter(e, c.automated, float(i % 100) / 100.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        int wentBack = 0, reads = 0;
        for (int set = 0; set < kSets; ++set) {
            const float value = float(set % 50 + 1) / 64.0f;
            e->setParameter(e, c.index, value);
            const uint64_t until = audio.blocks() + 3;  // two whole blocks after the set
            while (audio.blocks() < until) {
                ++reads;
                if (e->getParameter(e, c.index) != value) ++wentBack;
                // Lets the audio thread on where it shares a core with this one.
                std::this_thread::yield();
            }
        }
        done.store(true);
        automation.join();
        audio.stop();
        EXPECT_EQ(wentBack, 0) << "of " << reads << " reads after " << kSets << " sets";
        host.setOnCall(nullptr);
        failHostCallsUnderLock(host, effect);
    }
}

TEST_F(ReadBackThreads, ASetBesideALoadEndsWholeEverywhere) {
    AEffect* e = start();
    effect->selectPreset(3);
    e->setParameter(e, kOnOffTap0 + 1, 1.0f);
    e->setParameter(e, kTimeTempoSync, 0.0f);
    e->setParameter(e, kDelayTimeTap0 + 1, 0.5f);
    ProgramLoads loads;
    loads.saveFrom(*effect);

    struct Case {
        VstInt32 index;
        float value;  // the loaded program holds another
    };
    const Case cases[] = {
        {kDelayTimeTap0 + 1, 0.19f}, {kTimeTempoSync, 1.0f}, {kCurrentNote, 0.3f}, {kInputGain, 0.3f}};
    constexpr int kRounds = 60 / kRoundsScale;
    AudioThread audio(e, 64);
    int mismatches = 0;
    for (const Case& c : cases) {
        for (int round = 0; round < kRounds; ++round) {
            // Each kind of load in turn, on a thread of its own.
            const ProgramLoad kind = kProgramLoads[round % std::size(kProgramLoads)];
            std::atomic<int> ready{0};
            std::thread loader([&] {
                ready.fetch_add(1);
                while (ready.load() < 2) std::this_thread::yield();
                loads.load(*effect, kind);
            });
            ready.fetch_add(1);
            while (ready.load() < 2) std::this_thread::yield();
            // Spread over the load: from before it begins to after it ends.
            for (int spin = 0; spin < (round % 25) * 4; ++spin) std::this_thread::yield();
            e->setParameter(e, c.index, c.value);
            loader.join();
            audio.waitBlocks(2);
            const float read = e->getParameter(e, c.index);
            const float working = effect->getParameterInternal(c.index);
            const float stored = effect->getCurrentPreset()->sharedValue(c.index);
            if (read != working || read != stored) {
                ++mismatches;
                ADD_FAILURE() << parameterIndexName(c.index) << ", " << nameOf(kind) << ", round " << round
                              << ": read back " << read << ", working " << working << ", stored " << stored;
            }
        }
    }
    audio.stop();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
