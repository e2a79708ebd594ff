// The feedback network at its maximum through the plug-in interface, in each feedback mode and at
// the lowest and highest rates: every tap on at full feedback with its filter at full resonance
// and its drive on, half of them taking their feedback after processing, the master module at full
// gain with its filter and drive on, loud noise in and then silence while the tail rings. The
// output stays finite and within the limit the taps' sum and the wet gain give it, the master
// module within its own limit, and nothing the tail leaves in the output or the feedback state is
// subnormal (flushed to zero, so a decaying tail never runs at the processor's slow denormal pace).
#include <cmath>
#include <random>
#include <vector>

#include "tests/effect/effect_fixture.h"

namespace {

struct MaximumCase {
    const char* name;
    float rate;
    float mode;        // ModeFB
    float filterType;  // TypeFFB
};

class FeedbackAtMaximum : public EffectTest, public ::testing::WithParamInterface<MaximumCase> {
protected:
    void set(int32_t index, float value) {
        AEffect* e = effect->getAeffect();
        e->setParameter(e, index, value);
    }

    void setUpMaximum(const MaximumCase& c) {
        createEffect();
        dispatch(effSetSampleRate, 0, 0, nullptr, c.rate);
        dispatch(effSetBlockSize, 0, kBlock);
        set(kOutputMix, 1.0f);  // wet only: the taps' sum is all that is heard
        for (int t = 0; t < 8; ++t) {
            set(kOnOffTap0 + t, 1.0f);
            set(kDelayTimeTap0 + t, 0.0125f + 0.003f * float(t));  // 100 to 268 ms: long enough for post
            set(kAmtTap0 + t, 1.0f);
            set(kTapToFB0 + t, 1.0f);
            set(kAmtPostTap0 + t, float(t % 2));
            set(kTypeFilter0 + t, float(t) / 8.0f);
            set(kCutFilter0 + t, 0.9f);
            set(kResoBandFilter0 + t, 1.0f);
            set(kGainFilter0 + t, 1.0f);
            set(kActiveFilter0 + t, 1.0f);
            set(kSaturationDrv0 + t, 1.0f);
            set(kPrePostDrv0 + t, float(t % 2));
            set(kActiveDrv0 + t, 1.0f);
        }
        set(kModeFB, c.mode);
        set(kSelectFB, 1.0f);
        set(kGainFB, 1.0f);
        set(kTypeFilterFB, c.filterType);
        set(kCutFilterFB, 1.0f);
        set(kResoBandFilterFB, 1.0f);
        set(kActiveFilterFB, 1.0f);
        set(kSaturationDrvFB, 1.0f);
        set(kActiveDrvFB, 1.0f);
        set(kActiveFB, 1.0f);
        // The resume applies them to the engine before anything else.
        dispatch(effMainsChanged, 0, 1);
    }

    static constexpr VstInt32 kBlock = 512;
};

bool subnormal(float v) {
    return std::fpclassify(v) == FP_SUBNORMAL;
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(x[i]) * double(x[i]);
    return std::sqrt(sum / double(to - from));
}

TEST_P(FeedbackAtMaximum, StaysFiniteBoundedAndFlushed) {
    const MaximumCase& c = GetParam();
    setUpMaximum(c);
    const tapestrine::dsp::EngineState& s = effect->getEngine();
    ASSERT_EQ(s.feedbackMode, int32_t(c.mode));

    const size_t frames = size_t(1.5f * c.rate);
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const size_t silenceFrom = frames / 3;
    for (size_t i = 0; i < silenceFrom; ++i) {
        inL[i] = noise(rng);
        inR[i] = noise(rng);
    }
    AEffect* e = effect->getAeffect();
    for (size_t at = 0; at < frames; at += kBlock) {
        const VstInt32 n = VstInt32(std::min<size_t>(kBlock, frames - at));
        float* inputs[2] = {&inL[at], &inR[at]};
        float* outputs[2] = {&outL[at], &outR[at]};
        e->processReplacing(e, inputs, outputs, n);
    }

    // The output is the wet gain times the taps' sum, which is held within +-16.
    const float bound = 16.0f * s.levelVector[tapestrine::dsp::kWetLane] * 1.001f;
    for (size_t i = 0; i < frames; ++i) {
        ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << "sample " << i;
        ASSERT_FALSE(subnormal(outL[i]) || subnormal(outR[i])) << "sample " << i;
        if (i > frames / 3) {
            ASSERT_LE(std::fabs(outL[i]), bound) << "sample " << i;
            ASSERT_LE(std::fabs(outR[i]), bound) << "sample " << i;
        }
    }
    for (size_t lane = 0; lane < 4; ++lane) {
        EXPECT_LE(std::fabs(s.masterFeedbackSignal[lane]), 16.0f);
        for (const auto& state : s.fbFilterState) EXPECT_TRUE(std::isfinite(state[lane]) && !subnormal(state[lane]));
    }
    for (size_t t = 0; t < 8; ++t) {
        for (float v : {s.preFeedbackTapsLeft[t], s.preFeedbackTapsRight[t], s.postFeedbackTapsLeft[t],
                        s.postFeedbackTapsRight[t]})
            EXPECT_TRUE(std::isfinite(v) && !subnormal(v)) << "tap " << t;
    }
    // At full feedback the tail is still ringing: the loops ran all the way.
    EXPECT_GT(rms(outL, frames - frames / 6, frames), 0.01);
}

INSTANTIATE_TEST_SUITE_P(ModesAndRates, FeedbackAtMaximum,
                         ::testing::Values(MaximumCase{"tapestrine_48k_svf", 48000.0f, 0.0f, 0.0f},
                                           MaximumCase{"multitap_48k_biquad_high_pass", 48000.0f, 1.0f, 1.0f},
                                           MaximumCase{"multifb_48k", 48000.0f, 2.0f, 0.0f},
                                           MaximumCase{"tapestrine_192k_biquad_band_pass", 192000.0f, 0.0f, 0.8f},
                                           MaximumCase{"multitap_192k_svf_high_pass", 192000.0f, 1.0f, 0.4f},
                                           MaximumCase{"multifb_192k", 192000.0f, 2.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<MaximumCase>& info) { return info.param.name; });

}  // namespace
