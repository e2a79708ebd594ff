// A block that runs on past the engine's wait (a host that stalls its audio thread) while the host
// resumes or changes the rate: the operation may not touch what that block uses, yet it must not be
// lost. Once the block has ended, the effect processes at the new rate, ready, exactly as if the
// operation had found no block running.
//
// The stalled block is the engine's own busy flag, raised by the test as a block raises it; each
// operation under it waits the engine's full wait (a second) before it gives up holding.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effect/dsp/engine_buffers.h"
#include "tests/effect/effect_fixture.h"

namespace {

using namespace tapestrine::dsp;

enum class Op { Suspend, Resume, Rate96k, Rate44k1, RefusedRate };

struct Step {
    Op op;
    bool stalled;  // a block is still running when the host makes the call
};

// What a run leaves: the rate's facts, the readiness, and every output sample after the steps.
struct Outcome {
    float activeRate = 0.0f;
    int32_t bufferLength = 0;
    int32_t reverbMask = 0;
    uint8_t ready = 0;
    uint8_t status = 0;
    std::vector<float> output;
    bool bypassed = true;  // every block's output equal to its input
};

class StalledBlockTest : public EffectTest {
protected:
    EngineState& engine() { return effect->getEngine(); }

    void processBlock(Outcome* outcome) {
        constexpr size_t kFrames = 512;
        std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
        for (size_t i = 0; i < kFrames; ++i) {
            inL[i] = 0.3f * std::sin(0.031f * float(frame_ + i));
            inR[i] = 0.2f * std::sin(0.017f * float(frame_ + i));
        }
        frame_ += kFrames;
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        AEffect* e = effect->getAeffect();
        e->processReplacing(e, in, out, VstInt32(kFrames));
        if (!outcome) return;
        outcome->output.insert(outcome->output.end(), outL.begin(), outL.end());
        outcome->output.insert(outcome->output.end(), outR.begin(), outR.end());
        outcome->bypassed = outcome->bypassed && outL == inL && outR == inR;
    }

    void make(Op op) {
        const float rates[] = {0.0f, 0.0f, 96000.0f, 44100.0f, 43999.0f};
        if (op == Op::Suspend || op == Op::Resume) {
            dispatch(effMainsChanged, 0, op == Op::Resume ? 1 : 0);
        } else {
            dispatch(effSetSampleRate, 0, 0, nullptr, rates[int(op)]);
        }
    }

    Outcome run(const std::vector<Step>& steps, bool stall) {
        frame_ = 0;
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effMainsChanged, 0, 1);
        effect->setParameter(kOnOffTap0 + 1, 1.0f);
        effect->setParameter(kDelayTimeTap0 + 1, 0.001f);
        for (int b = 0; b < 4; ++b) processBlock(nullptr);
        for (const Step& step : steps) {
            const bool stalled = stall && step.stalled;
            if (stalled) engine().processingBusy.store(1);
            make(step.op);
            if (stalled) engine().processingBusy.store(0);  // the stalled block ends
        }
        Outcome outcome;
        for (int b = 0; b < 6; ++b) processBlock(&outcome);
        outcome.activeRate = engine().activeRate;
        outcome.bufferLength = engine().bufferLength;
        outcome.reverbMask = engine().reverb.mask;
        outcome.ready = engine().effectReady.load();
        outcome.status = effect->getStatus();
        closeEffect();
        return outcome;
    }

    size_t frame_ = 0;
};

TEST_F(StalledBlockTest, AnOperationABlockOutlastsIsCompletedByTheNextBlock) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The stalled suspend cannot clear the lines or the running state: only the rate and the
        // readiness are compared then, not the sound.
        bool sameSound;
    };
    const Case cases[] = {
        {"rate change while the audio runs", {{Op::Rate96k, true}}, true},
        {"resume", {{Op::Suspend, false}, {Op::Resume, true}}, true},
        {"rate change between a suspend and a resume",
         {{Op::Suspend, false}, {Op::Rate96k, true}, {Op::Resume, false}},
         true},
        {"two rate changes, the last one wins", {{Op::Rate96k, true}, {Op::Rate44k1, true}}, true},
        {"refused rate", {{Op::RefusedRate, true}}, true},
        {"the host's whole order", {{Op::Suspend, true}, {Op::Rate96k, true}, {Op::Resume, true}}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Outcome expected = run(row.steps, false);
        const Outcome stalled = run(row.steps, true);
        EXPECT_EQ(stalled.activeRate, expected.activeRate);
        EXPECT_EQ(stalled.bufferLength, expected.bufferLength);
        EXPECT_EQ(stalled.reverbMask, expected.reverbMask);
        EXPECT_EQ(stalled.ready, expected.ready);
        EXPECT_EQ(stalled.status, expected.status);
        EXPECT_EQ(stalled.bypassed, expected.bypassed);
        if (row.sameSound) {
            EXPECT_TRUE(stalled.output == expected.output);
        }
    }
}

}  // namespace
