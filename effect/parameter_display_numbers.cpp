// Display rules whose text shows a number: decibels, balance pairs, percentages, cutoff, tempo,
// LFO rate, phase and note fraction, envelope speed, delay, width and the feedback source tap.
// The curves are the ones the parameter rules apply, so a text shows what the engine does. See
// parameter_display_rules.h.
#include <cmath>

#include "effect/dsp/engine_state.h"
#include "effect/dsp/tempo.h"
#include "effect/parameter_application_curves.h"
#include "effect/parameter_display_rules.h"
#include "platform/vst/vst_strings.h"

namespace tapestrine::effect {
namespace {

static_assert(vst::kUnitTextBytes <= static_cast<int>(kParameterDisplayBytes), "unit texts fit a display text");

// Longest texts of the float2string, dB2string and int2string numbers below.
constexpr VstInt32 kTempoChars = 5;
constexpr VstInt32 kLfoRateChars = 4;
constexpr VstInt32 kLfoPhaseChars = 5;
constexpr VstInt32 kFilterGainChars = 5;
constexpr VstInt32 kSpeedChars = 5;

// The integer part of a value, limited to 0..limit before the conversion.
int32_t wholeNumber(float x, int32_t limit) noexcept {
    if (!(x > 0.0f)) return 0;
    return x >= static_cast<float>(limit) ? limit : static_cast<int32_t>(x);
}

// A side gain within this distance of 0, +-1 or +-2 shows as exactly that many hundred percent.
constexpr float kWidthSnap = 0.5f;

float snappedWidth(float w) noexcept {
    if (w > -kWidthSnap && w < kWidthSnap) return 0.0f;
    if (w > 100.0f - kWidthSnap && w < 100.0f + kWidthSnap) return 100.0f;
    if (w > -100.0f - kWidthSnap && w < -100.0f + kWidthSnap) return -100.0f;
    if (w < -200.0f + kWidthSnap) return -200.0f;
    if (w > 200.0f - kWidthSnap) return 200.0f;
    return w;
}

// "<prefix><n>" with the LFO list entry that a NumMod or DenomMod value chooses.
void lfoListEntry(const DisplayCall& call, const float* entries, const char* prefix) noexcept {
    const float entry = entries[choicePosition(call.index, call.v)];
    DisplayText(call.text).put(prefix).putInt(wholeNumber(entry, INT32_MAX));
}

}  // namespace

void gainDecibels(const DisplayCall& call) noexcept {
    vst::gainToDbString(levelGain(call.v), call.text, 1);
}

void balancePair(const DisplayCall& call) noexcept {
    const int32_t p = wholeNumber(101.0f * call.v, 100);
    DisplayText(call.text).putInt(100 - p).put("<>").putInt(p);
}

void percentCapped(const DisplayCall& call) noexcept {
    const float x = 100.0f * call.v;
    DisplayText(call.text).putOneDecimal(x > 100.0f ? 100.0f : x);
}

void percent(const DisplayCall& call) noexcept {
    DisplayText(call.text).putOneDecimal(100.0f * call.v);
}

void bipolarDepth(const DisplayCall& call) noexcept {
    const float x = 200.0f * call.v;
    DisplayText(call.text).putOneDecimal((x > 200.0f ? 200.0f : x) - 100.0f);
}

void cutoffHz(const DisplayCall& call) noexcept {
    DisplayText(call.text).putInt(wholeNumber(cutoffHzFor(call.v) + 0.5f, INT32_MAX));
}

void tempoBpm(const DisplayCall& call) noexcept {
    vst::float2string(dsp::tempoFromValue(call.v), call.text, kTempoChars);
}

void lfoRate(const DisplayCall& call) noexcept {
    vst::float2string(std::pow(16.0f, call.v) - 1.0f, call.text, kLfoRateChars);
}

void lfoPhaseDegrees(const DisplayCall& call) noexcept {
    vst::float2string((call.v - 0.5f) * 180.0f, call.text, kLfoPhaseChars);
}

void lfoNumerator(const DisplayCall& call) noexcept {
    lfoListEntry(call, call.context.lfoNumerators, "Num ");
}

void lfoDenominator(const DisplayCall& call) noexcept {
    lfoListEntry(call, call.context.lfoDenominators, "Denom ");
}

void followerSpeedMs(const DisplayCall& call) noexcept {
    vst::int2string(wholeNumber(999.0f * call.v + 1.0f, INT32_MAX), call.text, kSpeedChars);
}

void delayMs(const DisplayCall& call) noexcept {
    vst::delayToString(call.v, call.context.bufferLength, call.context.sampleRate, call.text, 0);
}

void widthPercent(const DisplayCall& call) noexcept {
    DisplayText(call.text).putOneDecimal(snappedWidth(100.0f * call.v));
}

void filterGainDecibels(const DisplayCall& call) noexcept {
    vst::dB2string(dbToGain(boostDb(call.v)), call.text, kFilterGainChars);
}

void feedbackSourceTap(const DisplayCall& call) noexcept {
    DisplayText text(call.text);
    text.put("Tap ");
    if (call.context.feedbackMode == 0.0f) {
        text.putInt(wholeNumber(static_cast<float>(dsp::kTapCount) * call.v, INT32_MAX));
    } else {
        text.put("-");
    }
}

}  // namespace tapestrine::effect
