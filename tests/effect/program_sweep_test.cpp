// Every factory program at four sample rates through each of the three block processors, fed noise,
// silence after the noise, DC, a full-scale square and a denormal-level hiss. Every output sample
// must be finite, within a bound, and either exactly zero or a normal float: a denormal reaching the
// output means a block ran without flush-to-zero (or denormals-are-zero), which is also what lets
// decaying tails slow the processor down. The caller's floating-point mode must be the same after
// each block as before it.
//
// Label "sweep"; one CTest test per rate and processor, each up to two seconds natively. The
// sanitizer builds (unoptimised, several times slower) take the representative programs
// (tests/factory/representative_programs.h), which reach the same paths.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/os/fpu.h"
#include "tests/effect/effect_fixture.h"
#include "tests/factory/representative_programs.h"

using namespace tapestrine;

namespace {

enum class Processor { FourTaps, EightTaps, MultiFb };

const char* processorName(Processor p) {
    return p == Processor::FourTaps ? "FourTaps" : p == Processor::EightTaps ? "EightTaps" : "MultiFb";
}

// Full-scale input through the loudest gains stays well inside this; a runaway loop does not.
constexpr float kOutputBound = 256.0f;
constexpr VstInt32 kBlock = 331;  // odd, so blocks end at every phase of the engine's counters
constexpr int kUpperTapFirst = 4;

enum class Signal { Noise, SilenceAfterNoise, Dc, Square, DenormalHiss };
struct Segment {
    Signal signal;
    const char* name;
    double seconds;
};
// A program's taps wait half a second after its delays are set, then fade in: the noise lasts past
// the wait, and its echoes arrive during the silence.
constexpr Segment kSegments[] = {
    {Signal::Noise, "noise", 0.55},
    {Signal::SilenceAfterNoise, "silence after noise", 0.2},
    {Signal::Dc, "DC", 0.05},
    {Signal::Square, "full-scale square", 0.05},
    {Signal::DenormalHiss, "denormal hiss", 0.02},
};

// Fills one block of the signal; `n` counts the segment's frames so far.
void fill(Signal signal, float rate, int64_t n, uint32_t& seed, std::vector<float>& l, std::vector<float>& r) {
    for (size_t i = 0; i < l.size(); ++i, ++n) {
        seed = seed * 1664525u + 1013904223u;
        const float white = float(int32_t(seed)) * (1.0f / 2147483648.0f);
        switch (signal) {
            case Signal::Noise:
                l[i] = white;
                r[i] = -0.7f * white;
                break;
            case Signal::SilenceAfterNoise:
                l[i] = r[i] = 0.0f;
                break;
            case Signal::Dc:
                l[i] = 1.0f;
                r[i] = -1.0f;
                break;
            case Signal::Square: {
                const bool high = int64_t(double(n) * 220.0 / double(rate) * 2.0) % 2 == 0;  // 220 Hz
                l[i] = high ? 1.0f : -1.0f;
                r[i] = -l[i];
                break;
            }
            case Signal::DenormalHiss:
                l[i] = white * 1e-39f;
                r[i] = (white < 0.0f ? -1.0f : 1.0f) * FLT_MIN * 0.5f;
                break;
        }
    }
}

bool zeroOrNormal(float x) {
    return x == 0.0f || std::fabs(x) >= FLT_MIN;
}

class ProgramSweep : public EffectTest, public ::testing::WithParamInterface<std::tuple<float, Processor>> {
protected:
    // Makes the selected program run on the wanted processor: MULTIFB mode picks its own; otherwise
    // taps 5-8 decide (all off, or at least one on).
    void force(Processor p) {
        AEffect* e = effect->getAeffect();
        const bool multiFb = effect->getEngine().multiFbOn != 0;
        if (p == Processor::MultiFb && !multiFb) e->setParameter(e, kModeFB, 2.0f);
        if (p != Processor::MultiFb && multiFb) e->setParameter(e, kModeFB, 0.0f);
        if (p == Processor::FourTaps) {
            for (int t = kUpperTapFirst; t < 8; ++t) e->setParameter(e, kOnOffTap0 + t, 0.0f);
        } else if (p == Processor::EightTaps) {
            bool upper = false;
            for (int t = kUpperTapFirst; t < 8; ++t) upper = upper || effect->getParameter(kOnOffTap0 + t) > 0.5f;
            if (!upper) e->setParameter(e, kOnOffTap0 + kUpperTapFirst, 1.0f);
        }
    }

    std::string programName(int program) {
        char text[kVstMaxProgNameLen * 4] = {};
        effect->getProgramNameIndexed(0, program, text);
        return text;
    }

    bool runsOn(Processor p) {
        const dsp::EngineState& s = effect->getEngine();
        const bool multiFb = s.multiFbOn != 0;
        const bool upper = s.upperTapsOn != 0;
        switch (p) {
            case Processor::FourTaps:
                return !multiFb && !upper;
            case Processor::EightTaps:
                return !multiFb && upper;
            case Processor::MultiFb:
                return multiFb;
        }
        return false;
    }
};

TEST_P(ProgramSweep, EveryFactoryProgramStaysFiniteBoundedAndFreeOfDenormals) {
    const auto [rate, processor] = GetParam();
    createEffect();
    AEffect* e = effect->getAeffect();
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(effMainsChanged, 0, 1);

    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    // The control half of the register; the low six bits are sticky exception flags that any float
    // operation may raise, the test's own included.
    constexpr uint32_t kControlBits = ~0x3fu;
    const uint32_t hostMode = os::readMxcsr() & kControlBits;
    ASSERT_EQ(hostMode & (os::kMxcsrFlushToZero | os::kMxcsrDenormalsAreZero), 0u) << "the test thread's own mode";

    int failures = 0;
    uint32_t seed = 1;
    int tails = 0;  // programs whose taps sounded in the silence after the noise
    int programs = 0;
    for (int program : factory::testing::programsForThisBuild()) {
        if (failures >= 10) break;
        ++programs;
        effect->selectPreset(program);
        force(processor);
        bool checkedProcessor = false;
        bool tail = false;
        for (const Segment& segment : kSegments) {
            const int64_t frames = int64_t(segment.seconds * rate);
            for (int64_t n = 0; n < frames && failures < 10; n += kBlock) {
                fill(segment.signal, rate, n, seed, inL, inR);
                e->processReplacing(e, inputs, outputs, kBlock);
                if (!checkedProcessor) {
                    ASSERT_TRUE(runsOn(processor)) << "program " << program;
                    checkedProcessor = true;
                }
                if ((os::readMxcsr() & kControlBits) != hostMode) {
                    ADD_FAILURE() << "program " << program << ": the block left the floating-point mode changed";
                    ++failures;
                }
                for (int i = 0; i < kBlock; ++i) {
                    for (float x : {outL[size_t(i)], outR[size_t(i)]}) {
                        if (std::isfinite(x) && std::fabs(x) < kOutputBound && zeroOrNormal(x)) {
                            tail = tail || (segment.signal == Signal::SilenceAfterNoise && x != 0.0f);
                            continue;
                        }
                        if (failures++ < 10)
                            ADD_FAILURE() << "program " << program << " (" << programName(program) << "), "
                                          << segment.name << ", frame " << n + i << ": " << x;
                        break;
                    }
                }
            }
        }
        tails += tail ? 1 : 0;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(tails, programs / 2) << "most programs should echo the noise";
}

INSTANTIATE_TEST_SUITE_P(RatesAndProcessors, ProgramSweep,
                         ::testing::Combine(::testing::Values(44100.0f, 48000.0f, 96000.0f, 192000.0f),
                                            ::testing::Values(Processor::FourTaps, Processor::EightTaps,
                                                              Processor::MultiFb)),
                         [](const ::testing::TestParamInfo<ProgramSweep::ParamType>& info) {
                             return std::to_string(int(std::get<0>(info.param))) + "Hz_" +
                                    processorName(std::get<1>(info.param));
                         });

}  // namespace
