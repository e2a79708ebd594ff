// Hostile audio through the effect: NaN, infinities, 1e30 and the largest floats mixed into the input
// at every supported rate, through the four-tap, eight-tap and MULTIFB processors with every tap's
// filter, drive and cutoff modulation working. Nothing may crash or read outside a table (run it
// in the sanitizer build); once the input is clean again and the host has suspended and resumed
// the effect, every output sample is finite.
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/effect/effect_fixture.h"

namespace {

constexpr VstInt32 kBlock = 256;

struct Processor {
    const char* what;
    int taps;      // taps switched on, from tap 1
    float modeFb;  // ModeFB, raw: 2 selects MULTIFB
};

const Processor kProcessors[] = {{"four taps", 4, 0.0f}, {"eight taps", 8, 0.0f}, {"MULTIFB", 8, 2.0f}};
const float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

// Every fourth sample hostile, on alternating channels, over a quiet noise; or, tame, the same
// noise with silence in place of the hostile samples.
std::vector<float> noiseInput(size_t frames, unsigned channel, bool hostile) {
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          1e30f,
                          -1e30f,
                          FLT_MAX,
                          -FLT_MAX,
                          std::numeric_limits<float>::denorm_min()};
    std::vector<float> x(frames);
    uint32_t state = 99u + channel;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = 0.3f * (float(state >> 8) / float(1 << 23) - 1.0f);
        if ((i + channel) % 4 == 0) x[i] = hostile ? kBad[(i / 4 + channel) % (sizeof kBad / sizeof kBad[0])] : 0.0f;
    }
    return x;
}

std::vector<float> cleanInput(size_t frames) {
    std::vector<float> x(frames);
    for (size_t i = 0; i < frames; ++i) x[i] = 0.5f * std::sin(0.01f * float(i));
    return x;
}

// Runs the two channels through processReplacing and returns the left output.
std::vector<float> process(AEffect* e, const std::vector<float>& left, const std::vector<float>& right) {
    std::vector<float> inL = left, inR = right, outL(left.size()), outR(left.size());
    for (size_t at = 0; at < left.size(); at += kBlock) {
        const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(kBlock, left.size() - at));
        float* inputs[2] = {&inL[at], &inR[at]};
        float* outputs[2] = {&outL[at], &outR[at]};
        e->processReplacing(e, inputs, outputs, n);
    }
    return outL;
}

// Every tap's filter of its own type with its resonance and gain high, drive before or after it,
// full cutoff modulation by the LFO (its wave by variant) and the follower (on the input, tap 5 or
// the output), input gain +12 dB.
void configure(AEffect* e, const Processor& p, int variant) {
    const auto set = [e](int32_t index, float v) { e->setParameter(e, index, v); };
    set(kTimeTempoSync, 0.0f);
    set(kInputGain, 1.0f);
    set(kOutputMix, 0.5f);
    set(kModeFB, p.modeFb);
    set(kActiveMod, 1.0f);
    set(kWaveMod, float(variant % 5) / 4.0f);
    set(kFreqMod, 1.0f);
    set(kSourceMod, float(variant % 3) / 2.0f);
    set(kSpeedMod, 0.0f);
    for (int t = 0; t < 8; ++t) {
        set(kOnOffTap0 + t, t < p.taps ? 1.0f : 0.0f);
        set(kDelayTimeTap0 + t, 0.0005f * float(t + 1));
        set(kGainTap0 + t, 1.0f);
        set(kTypeFilter0 + t, float(t) / 7.0f);
        set(kResoBandFilter0 + t, 1.0f);
        set(kGainFilter0 + t, t % 2 ? 0.05f : 0.95f);
        set(kCutFilter0 + t, float(t) / 7.0f);
        set(kActiveFilter0 + t, 1.0f);
        set(kActiveDrv0 + t, 1.0f);
        set(kPrePostDrv0 + t, t % 2 ? 1.0f : 0.0f);
        set(kSaturationDrv0 + t, float(t) / 7.0f);
        set(kDepthFilter0 + t, t % 2 ? 0.0f : 1.0f);
        set(kSourceFilter0 + t, 0.5f);
    }
}

// Two effects at one rate, set up alike: one hears the hostile input, the other the same with
// silence in place of the hostile samples; then both hear clean input, are suspended and resumed,
// and hear clean input again.
class HostileSignal : public EffectTest {
protected:
    AEffect* open(float rate) {
        AEffect* e = static_cast<VEK417*>(createEffectInstance(host.callback()))->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
        e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        return e;
    }
    static void close(AEffect* e) { e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f); }
    static void resume(AEffect* e) { e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f); }
    static void suspend(AEffect* e) { e->dispatcher(e, effMainsChanged, 0, 0, nullptr, 0.0f); }
};

TEST_F(HostileSignal, NoCrashAndAfterSuspendAndResumeTheEffectSoundsAsIfNothingHadHappened) {
    int variant = 0;
    for (const float rate : kRates) {
        AEffect* hostile = open(rate);
        AEffect* reference = open(rate);
        const auto frames = static_cast<size_t>(rate / 10);
        const std::vector<float> clean = cleanInput(frames);
        for (const Processor& p : kProcessors) {
            SCOPED_TRACE(::testing::Message() << p.what << " at " << rate << " Hz");
            for (AEffect* e : {hostile, reference}) {
                configure(e, p, variant);
                resume(e);  // the taps start at full level, no fade
            }
            ++variant;
            process(hostile, noiseInput(frames, 0, true), noiseInput(frames, 1, true));
            process(reference, noiseInput(frames, 0, false), noiseInput(frames, 1, false));
            // The follower has heard different signals, and the cutoffs it moved glide on across a
            // suspend: without modulation they come to rest at the same values.
            for (AEffect* e : {hostile, reference}) {
                for (int t = 0; t < 8; ++t) e->setParameter(e, kDepthFilter0 + t, 0.5f);
                process(e, clean, clean);
                suspend(e);
                resume(e);
            }
            const std::vector<float> heard = process(hostile, clean, clean);
            const std::vector<float> expected = process(reference, clean, clean);
            float worst = 0.0f;
            for (size_t i = 0; i < frames; ++i) {
                ASSERT_TRUE(std::isfinite(heard[i])) << "sample " << i;
                worst = std::max(worst, std::fabs(heard[i] - expected[i]));
            }
            EXPECT_LT(worst, 1e-3f);
            for (AEffect* e : {hostile, reference}) suspend(e);
        }
        close(hostile);
        close(reference);
    }
}

}  // namespace
