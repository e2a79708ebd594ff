// The LFO (see lfo.h).
#include "effect/dsp/lfo.h"

#include <cmath>
#include <limits>

namespace tapestrine::dsp {

using lfo_detail::kPi;
using lfo_detail::kTwoPi;

double wrapPhaseOnce(double phase) noexcept {
    if (phase < -kPi) return phase + kTwoPi;
    if (phase > kPi) return phase - kTwoPi;
    return phase;
}

void resetLfo(LfoState& lfo) noexcept {
    lfo.lfoPhase = 0.0;
    lfo.lfoPhaseA = -lfo.lfoPhaseOffset;
    lfo.lfoPhaseB = lfo.lfoPhaseOffset;
    lfo.lfoOutputA = 0.0f;
    lfo.lfoOutputB = 0.0f;
    lfo.randomHoldA = 0.0f;
    lfo.randomHoldB = 0.0f;
    lfo.random.seed(Random15::kSeed);
}

bool syncLfoToBar(LfoState& lfo, double ppqPos, float tempoBpm) noexcept {
    // NaN, infinities and positions beyond float range fail the first test.
    if (lfo.lfoBarSync == 0.0f || !(std::fabs(ppqPos) <= std::numeric_limits<float>::max()) || !(tempoBpm > 0.0f))
        return false;
    const float position = static_cast<float>(ppqPos);
    if (static_cast<double>(position) == lfo.lastPpqPos) return false;
    lfo.lastPpqPos = position;

    const float numerator = chosenLfoNumerator(lfo);
    const float inSpan = std::fmod(position, 4.0f * numerator);
    const double cycles = double(inSpan) * lfo.lfoRateHz * 60.0 / tempoBpm;
    // A song position before the start (a pre-roll) gives a negative fraction: one turn either
    // way keeps the phase within -pi..pi.
    const double phase = wrapPhaseOnce((cycles - std::trunc(cycles)) * kTwoPi);
    lfo.lfoPhase = phase;
    lfo.lfoPhaseA = wrapPhaseOnce(phase - lfo.lfoPhaseOffset);
    lfo.lfoPhaseB = wrapPhaseOnce(phase + lfo.lfoPhaseOffset);
    return true;
}

}  // namespace tapestrine::dsp
