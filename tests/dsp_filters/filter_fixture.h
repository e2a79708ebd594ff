// Fixture of the filter and modulation stage tests: the lookup tables of a rate copied into
// buffers of their exact sizes (so that a read past an end is an AddressSanitizer report), a bank
// of the tap stages (filter, drive, cutoff), lane set-ups with nothing left to glide, and runners
// that drive the bank as the block processors do, in the vector form or the scalar reference;
// and a running LFO. Signal arrays handed to the runners are 16-byte aligned.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/lookup_tables.h"
#include "effect/dsp/scalar_lane.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_filter.h"
#include "effect/dsp/tempo_lfo.h"
#include "tests/dsp_filters/filter_response.h"

namespace tapestrine::dsp::testing {

struct Tables {
    std::vector<float> tan, svf, octave, sine, square;
    float slowGain = 0.0f, slowPole = 0.0f, fastGain = 0.0f, fastPole = 0.0f;

    explicit Tables(float rate) {
        auto e = std::make_unique<EngineState>();
        fillFilterTables(*e, rate);
        computeSmoothing(*e, rate);
        tan.assign(e->biquadTanTable, e->biquadTanTable + kFilterTableEntries);
        svf.assign(e->svfCoefficientTable, e->svfCoefficientTable + kFilterTableEntries);
        octave.assign(e->octaveRatioTable, e->octaveRatioTable + kOctaveRatioEntries);
        sine.assign(e->lfoSineTable, e->lfoSineTable + kLfoSineEntries);
        square.assign(e->squareTable, e->squareTable + kSquareEntries);
        slowGain = e->slowSmoothGain[0];
        slowPole = e->slowSmoothPole[0];
        fastGain = e->fastSmoothGain[0];
        fastPole = e->fastSmoothPole[0];
    }
};

struct TapBank {
    TapFilterState filter;
    TapDriveState drive;
    TapCutoffState cutoff;
};

// A tap's filter of the given kind, Q and gain, on, with its glides and cutoff settled at hz.
inline void setFilter(TapBank& b, int tap, int32_t kind, float hz, float q, float gain) {
    b.filter.filterKind[tap] = kind;
    b.filter.filterQ[tap] = q;
    b.filter.filterGain[tap] = b.filter.filterGainSmoothed[tap] = gain;
    b.filter.filterGainRoot[tap] = b.filter.filterGainRootSmoothed[tap] = std::sqrt(2.0f * gain);
    b.filter.filterWet[tap] = 1.0f;
    b.filter.filterDry[tap] = 0.0f;
    b.cutoff.filterCutoffHz[tap] = b.cutoff.tapCutoffTarget[tap] = b.cutoff.tapCutoffSmoothed[tap] = hz;
    b.cutoff.modAmountA[tap] = b.cutoff.modAmountB[tap] = 0.0f;
}

inline void setDrive(TapBank& b, int tap, bool on, bool pre, float shape) {
    b.drive.driveShape[tap] = shape;
    b.drive.preDriveWet[tap] = on && pre ? 1.0f : 0.0f;
    b.drive.preDriveDry[tap] = on && pre ? 0.0f : 1.0f;
    b.drive.postDriveWet[tap] = on && !pre ? 1.0f : 0.0f;
    b.drive.postDriveDry[tap] = on && !pre ? 0.0f : 1.0f;
}

// The modulation the bank's cutoffs hear in one sample.
struct Modulation {
    float envelope = 0.0f;
    float lfoA = 0.0f;
    float lfoB = 0.0f;
};

// One processed sample of all eight taps, as the block processors run steps 9 and 10: glides,
// cutoff modulation, then filter and drive, with Lane = Vec4 (two groups) or Scalar (eight taps).
template <typename Lane>
void stepBank(TapBank& b, const Tables& t, const Modulation& m, const float (&inL)[8], const float (&inR)[8],
              const float (&tapOn)[8], float (&outL)[8], float (&outR)[8]) {
    for (int lane0 = 0; lane0 < 8; lane0 += Lane::kWidth) {
        glideTapFilterGains<Lane>(b.filter, lane0, Lane::broadcast(t.slowGain), Lane::broadcast(t.slowPole));
        const Lane hz = modulateTapCutoffs<Lane>(b.cutoff, lane0, m.envelope, m.lfoA, m.lfoB, t.octave.data(),
                                                 Lane::broadcast(t.fastGain), Lane::broadcast(t.fastPole));
        const TapOutput<Lane> out =
            runTapFilterAndDrive<Lane>(b.filter, b.drive, lane0, hz, t.tan.data(),
                                       {Lane::load(inL + lane0), Lane::load(inR + lane0)}, Lane::load(tapOn + lane0));
        out.left.store(outL + lane0);
        out.right.store(outR + lane0);
    }
}

// The same signal into every tap, every tap on, no modulation; frames of each tap's left output.
inline std::vector<std::vector<float>> runMono(TapBank& b, const Tables& t, const std::vector<float>& x) {
    std::vector<std::vector<float>> out(8, std::vector<float>(x.size()));
    alignas(16) const float on[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (size_t n = 0; n < x.size(); ++n) {
        alignas(16) float in[8];
        alignas(16) float oL[8];
        alignas(16) float oR[8];
        for (float& v : in) v = x[n];
        stepBank<Vec4>(b, t, Modulation{}, in, in, on, oL, oR);
        for (int j = 0; j < 8; ++j) out[size_t(j)][n] = oL[j];
    }
    return out;
}

// An LFO of the given shape at rateHz, its two outputs PhaseMod apart, restarted.
inline LfoState runningLfo(int32_t shape, float rateHz, float rate, float phaseMod = 0.5f) {
    LfoState lfo;
    lfo.lfoShape = shape;
    lfo.lfoRateHz = rateHz;
    lfo.lfoPhaseStep = lfoPhaseStepFor(rateHz, rate);
    lfo.lfoPhaseOffset = (phaseMod - 0.5f) * float(kPi);
    resetLfo(lfo);
    return lfo;
}

// Equal bits, or both NaN (a NaN's payload may depend on operand order).
inline bool sameFloat(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace tapestrine::dsp::testing
