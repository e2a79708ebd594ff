// See engine_reset.h.
#include "effect/dsp/engine_reset.h"

namespace tapestrine::dsp {
namespace {

template <typename T, std::size_t N>
void zero(T (&values)[N]) noexcept {
    for (T& v : values) v = T{};
}

}  // namespace

void resetDspState(EngineState& s) noexcept {
    s.sendSum.fill(0.0f);
    s.masterFeedbackSignal.fill(0.0f);
    s.tapFadeGains.fill(1.0f);
    s.tapSignalLeft.fill(0.0f);
    s.tapSignalRight.fill(0.0f);
    for (Lanes8& block : s.filterState) block.fill(0.0f);
    s.postFeedbackTapsLeft.fill(0.0f);
    s.postFeedbackTapsRight.fill(0.0f);
    s.preFeedbackTapsLeft.fill(0.0f);
    s.preFeedbackTapsRight.fill(0.0f);
    for (Lanes4& block : s.fbFilterState) block.fill(0.0f);
    zero(s.selectedTapSignal);

    // Reverb damping and tone filters.
    zero(s.reverbDampState);
    zero(s.reverbFilterLeft);
    zero(s.reverbFilterRight);

    // Envelope follower.
    s.envelopeMean = 0.0f;
    s.envelopeSpread = 0.0f;
    s.envelopeLow = 0.0f;
    s.envelopeHigh = 0.0f;
    s.envelopeNorm = 0.0f;
    s.envelopeFast = 0.0f;
    s.envelopeOutput.fill(0.0f);

    // The LFO restarts from phase 0, its two outputs the phase offset apart.
    s.lfoPhase = 0.0f;
    s.lfoPhaseA = -s.lfoPhaseOffset;
    s.lfoPhaseB = s.lfoPhaseOffset;
    s.lfoOutputA = 0.0f;
    s.lfoOutputB = 0.0f;
    s.randomHoldA = 0.0f;
    s.randomHoldB = 0.0f;

    s.inputFrameLeft.fill(0.0f);
    s.inputFrameRight.fill(0.0f);
    s.lastOutputLeft = 0.0f;
    s.lastOutputRight = 0.0f;
    s.peakMeters.fill(0.0f);

    // MIDI learn ends.
    s.midiLearnFlag = 0.0f;
    s.learnedCc = 128;
}

}  // namespace tapestrine::dsp
