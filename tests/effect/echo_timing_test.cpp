// Echo timing through the plug-in interface alone: an impulse goes in through processReplacing and
// the echo must come out on the exact sample the delay arithmetic gives, in every build alike, and
// stay there across a suspend and resume.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/effect/effect_fixture.h"
#include "tests/effect/host_chunk.h"
#include "tests/effect/supported_rates.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr VstInt32 kBlock = 512;
// A tap whose delay has just changed is silent for half a second and then rises for another half.
constexpr size_t kFadeSettled = 44100;

class EchoTiming : public EffectTest {
protected:
    AEffect* start() {
        createEffect();
        AEffect* e = effect->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, kRate);
        e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
        e->setParameter(e, kOutputMix, 1.0f);  // wet only: the tap is all that is heard
        return e;
    }

    // Runs `frames` samples with a unit impulse at `impulseAt` (none when it is past the end) and
    // returns the left output.
    static std::vector<float> render(AEffect* e, size_t frames, size_t impulseAt) {
        std::vector<float> inL(frames, 0.0f), inR(frames, 0.0f), outL(frames), outR(frames);
        if (impulseAt < frames) inL[impulseAt] = inR[impulseAt] = 1.0f;
        for (size_t at = 0; at < frames; at += kBlock) {
            const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(kBlock, frames - at));
            float* inputs[2] = {&inL[at], &inR[at]};
            float* outputs[2] = {&outL[at], &outR[at]};
            e->processReplacing(e, inputs, outputs, n);
        }
        return outL;
    }

    // Samples from the impulse to the loudest output sample.
    static long echoDelay(AEffect* e, size_t longestDelay) {
        render(e, kFadeSettled, SIZE_MAX);
        const std::vector<float> out = render(e, longestDelay + 2 * kBlock, 0);
        size_t loudest = 0;
        for (size_t i = 1; i < out.size(); ++i)
            if (std::fabs(out[i]) > std::fabs(out[loudest])) loudest = i;
        EXPECT_GT(std::fabs(out[loudest]), 0.1f);
        return static_cast<long>(loudest);
    }
};

TEST_F(EchoTiming, NoteDelayIsFormedInSinglePrecision) {
    // 142.8448 BPM in quarter notes: a unit of 18523.5996 samples, five of them 92617.998 in
    // double precision but 92618 in single, which is what every build must hear.
    AEffect* e = start();
    e->setParameter(e, kTimeTempoSync, 0.5f);
    e->setParameter(e, kCurrentTempo, (142.8448f - 30.0f) / 320.0f);
    e->setParameter(e, kCurrentNote, 0.3f);  // quarter notes
    e->setParameter(e, kDelayTimeTap0, 0.2625f);
    ASSERT_EQ(e->getParameter(e, kDelayTimeTap0Proces_note), 5.0f);
    EXPECT_EQ(echoDelay(e, 92618), 92618);
}

TEST_F(EchoTiming, MillisecondStepsKeepTheirSampleAcrossSuspendAndResume) {
    // Values whose fraction of the line does not multiply back to whole samples, each stepped one
    // millisecond either way through the private step commands.
    const float values[] = {0.0311f, 0.123456f, 0.2f, 0.7071f};
    for (float value : values) {
        for (VstInt32 step : {kDelayTimeTap0Down, kDelayTimeTap0Up}) {
            SCOPED_TRACE(::testing::Message() << "value " << value << (step == kDelayTimeTap0Up ? " up" : " down"));
            AEffect* e = start();
            e->setParameter(e, kTimeTempoSync, 0.0f);
            e->setParameter(e, kDelayTimeTap0, value);
            e->setParameter(e, step, 1.0f);
            const float ms = e->getParameter(e, kDelayTimeTap0Proces_ms);
            const long expected = static_cast<long>(ms * kRate / 1000.0f + 0.5f);
            EXPECT_EQ(echoDelay(e, static_cast<size_t>(expected)), expected);

            e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
            e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
            EXPECT_EQ(echoDelay(e, static_cast<size_t>(expected)), expected);
            closeEffect();
        }
    }
}

TEST_F(EchoTiming, ANoteLockedDelayCarriedIntoTimeModeSurvivesResume) {
    AEffect* e = start();
    e->setParameter(e, kTimeTempoSync, 0.5f);
    e->setParameter(e, kCurrentTempo, (142.8448f - 30.0f) / 320.0f);
    e->setParameter(e, kCurrentNote, 0.3f);
    e->setParameter(e, kDelayTimeTap0, 0.2625f);
    render(e, kBlock, SIZE_MAX);  // the block start stores the snapped delay
    e->setParameter(e, kTimeTempoSync, 0.0f);
    e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(echoDelay(e, 92618), 92618);
}

TEST_F(EchoTiming, NonFiniteInputEntersTheLinesAsSilence) {
    // A NaN and an infinity in the input must not come back from the tap a quarter second later
    // (limited to -16 they would replay as a full-scale slab), nor reach the output at once.
    AEffect* e = start();
    e->setParameter(e, kOutputMix, 0.5f);
    e->setParameter(e, kTimeTempoSync, 0.0f);
    e->setParameter(e, kDelayTimeTap0, 0.03125f);  // 250 ms
    render(e, kFadeSettled, SIZE_MAX);
    const size_t frames = 32 * kBlock;  // past the quarter second
    std::vector<float> inL(frames, 0.0f), inR(frames, 0.0f), outL(frames), outR(frames);
    inL[10] = std::numeric_limits<float>::quiet_NaN();
    inR[10] = std::numeric_limits<float>::infinity();
    inL[11] = -std::numeric_limits<float>::infinity();
    for (size_t at = 0; at < frames; at += kBlock) {
        float* inputs[2] = {&inL[at], &inR[at]};
        float* outputs[2] = {&outL[at], &outR[at]};
        e->processReplacing(e, inputs, outputs, kBlock);
    }
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_EQ(outL[i], 0.0f) << i;
        ASSERT_EQ(outR[i], 0.0f) << i;
    }
}

TEST_F(EchoTiming, MissingInputsGiveSilenceNotStaleOutput) {
    AEffect* e = start();
    std::vector<float> left(kBlock, 0.5f);
    float* inputs[2] = {left.data(), nullptr};
    for (float** in : {static_cast<float**>(nullptr), inputs}) {
        std::vector<float> outL(kBlock, 7.0f), outR(kBlock, 7.0f);
        float* outputs[2] = {outL.data(), outR.data()};
        e->processReplacing(e, in, outputs, kBlock);
        EXPECT_EQ(outL, std::vector<float>(kBlock, 0.0f));
        EXPECT_EQ(outR, std::vector<float>(kBlock, 0.0f));
    }
}

TEST_F(EchoTiming, OneMissingOutputStillGetsTheOtherWritten) {
    // The block cannot run without both outputs, but the one the host gave must not keep its
    // old contents, whether it is a separate buffer or the input itself (processing in place).
    AEffect* e = start();
    render(e, kFadeSettled, SIZE_MAX);
    for (const bool inPlace : {false, true}) {
        for (const int given : {0, 1}) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "") + (given == 0 ? "left only" : "right only"));
            std::vector<float> inL(kBlock, 0.5f), inR(kBlock, -0.5f), out(kBlock, 7.0f);
            float* inputs[2] = {inL.data(), inR.data()};
            float* outputs[2] = {nullptr, nullptr};
            outputs[given] = inPlace ? inputs[given] : out.data();
            e->processReplacing(e, inputs, outputs, kBlock);
            EXPECT_EQ(std::vector<float>(outputs[given], outputs[given] + kBlock), std::vector<float>(kBlock, 0.0f));
        }
    }
}

// A host may process a new instance without ever resuming it (outside VST 2.4's order, but the
// plug-in plays): what depends on the rate is derived as the rate arrives, so a note-locked delay
// plays, shows and saves at every rate what it does after a resume, and what a reload plays.
TEST_F(EchoTiming, AtEveryRateTheFirstBlocksPlayAlikeWithOrWithoutAResume) {
    constexpr VstInt32 kTap6 = 5;
    for (float rate : effecttest::kSupportedRates) {
        for (float delay : {0.35f, 0.1f}) {
            struct Heard {
                long echo;
                std::string text;
                std::vector<uint8_t> bank;
            };
            // A new instance at the rate, resumed or not, tap 6 alone at the delay.
            auto hear = [&](bool resumed, const std::vector<uint8_t>* bank) {
                closeEffect();
                createEffect();
                AEffect* e = effect->getAeffect();
                e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
                e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
                if (resumed) e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
                if (bank) {
                    EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, VstIntPtr(bank->size()),
                                            const_cast<uint8_t*>(bank->data()), 0.0f),
                              0);
                } else {
                    // The program's own Tempo mode: nothing here derives the timing afresh.
                    e->setParameter(e, kOutputMix, 1.0f);
                    e->setParameter(e, kOnOffTap0, 0.0f);
                    e->setParameter(e, kOnOffTap0 + kTap6, 1.0f);
                    e->setParameter(e, kDelayTimeTap0 + kTap6, delay);
                }
                // A second for the tap's fade, then the impulse and its echo.
                render(e, size_t(rate), SIZE_MAX);
                const std::vector<float> out = render(e, size_t(rate * 8.2f), 0);
                size_t loudest = 0;
                for (size_t i = 1; i < out.size(); ++i)
                    if (std::fabs(out[i]) > std::fabs(out[loudest])) loudest = i;
                Heard heard{long(loudest), {}, {}};
                char text[64] = {};
                e->dispatcher(e, effGetParamDisplay, kDelayTimeTap0 + kTap6, 0, text, 0.0f);
                heard.text = text;
                heard.bank = effecttest::chunkOf(e);
                return heard;
            };
            SCOPED_TRACE(std::to_string(int(rate)) + " Hz, DelayT6 " + std::to_string(delay));
            const Heard resumed = hear(true, nullptr);
            const Heard notResumed = hear(false, nullptr);
            EXPECT_EQ(notResumed.echo, resumed.echo);
            EXPECT_EQ(notResumed.text, resumed.text);
            EXPECT_NEAR(1000.0 * double(resumed.echo) / rate, std::atof(resumed.text.c_str()), 1.0);
            const Heard reloaded = hear(true, &notResumed.bank);
            EXPECT_EQ(reloaded.echo, notResumed.echo);
            EXPECT_EQ(reloaded.text, notResumed.text);
        }
    }
}

}  // namespace
