// Block-start bookkeeping (see block_start.h).
#include "effect/dsp/block_start.h"

#include <climits>

#include "effect/dsp/engine_timing.h"
#include "effect/dsp/lfo.h"
#include "effect/dsp/tempo.h"
#include "effect/dsp/tempo_lfo.h"
#include "effect/dsp/tempo_state.h"
#include "parameters/parameter_index.h"

namespace tapestrine::dsp {
namespace {

constexpr float kBarZoomBase = 6.0f;  // ZoomDel 6 + n shows n bars

// The block changed a working value the host reads back: the end of the block mirrors them, so the
// host's view (its generic editor, its automation lane) follows what the editor shows.
void markHostValuesStale(EngineValues& s) noexcept {
    s.mirrorPending = true;
}

}  // namespace

bool takeOverHostTempo(EngineValues& s, BlockHooks& hooks) noexcept {
    float bpm = 0.0f;
    if (!isSyncMode(s)) {
        s.hostTempoOwed = false;
        return false;
    }
    if (!hooks.hostTempo(bpm) || hooks.applyingPreset()) return false;
    const bool owed = s.hostTempoOwed;
    s.hostTempoOwed = false;
    if (bpm == s.lastHostTempo && !owed) return false;
    if (!(bpm >= kHostTempoMinBpm && bpm <= kHostTempoMaxBpm)) {
        s.lastHostTempo = bpm;
        return false;
    }
    s.lastHostTempo = bpm;

    s.working[kCurrentTempo] = tempoValueFromBpm(bpm);
    s.tempoBpm = tempoInUseFor(bpm);
    hooks.storeProgramValue(kCurrentTempo, s.working[kCurrentTempo]);
    computeBarArithmetic(s, s.activeRate);
    for (int t = 0; t < kTapCount; ++t) s.tapDelaySamples[t] = noteUnitsToSamples(s.tapNoteUnits[t], s.noteUnitSamples);
    // Like the tempo, what the new tempo changes is stored: a save holds what plays and shows.
    s.zoomDelay = zoomLimitedToBars(s.zoomDelay, s.barsInBuffer);
    hooks.storeProgramValue(kZoomDelay, s.zoomDelay);
    if (s.lfoSync != 0.0f) {
        s.working[kFreqMod] = applyLfoTempoRule(s);
        hooks.storeProgramValue(kFreqMod, s.working[kFreqMod]);
    }
    s.shownChanged = true;
    markHostValuesStale(s);
    return true;
}

void fitNoteDelays(EngineValues& s, BlockHooks& hooks) noexcept {
    if (isTimeMode(s)) return;
    const float rate = s.activeRate;
    for (int t = 0; t < kTapCount; ++t) {
        // Units never go below 0, so the loop ends at the latest with a delay of 0.
        while (s.tapDelaySamples[t] > s.barSpanSamples && s.tapNoteUnits[t] > 0) {
            s.tapNoteUnits[t] = s.tapNoteUnits[t] - 1;
            s.tapDelaySamples[t] = noteUnitsToSamples(s.tapNoteUnits[t], s.noteUnitSamples);
            s.shownChanged = true;
        }
        const int32_t ms = samplesToMsRounded(s.tapDelaySamples[t], rate);
        const float value = delayValueForSamples(s.tapDelaySamples[t], s.bufferLength);
        if (ms != s.tapDelayMs[t] || value != s.tapDelayValue[t] || value != s.tapDelayFraction[t])
            s.shownChanged = true;
        if (value != s.tapDelayValue[t]) markHostValuesStale(s);
        s.tapDelayMs[t] = ms;
        s.tapDelayValue[t] = value;
        s.tapDelayFraction[t] = value;
        hooks.storeProgramValue(kDelayTimeTap0 + t, value);
        if (value < kShortestPostFeedbackDelay && s.working[kAmtPostTap0 + t] != 0.0f) hooks.postFeedbackTooShort(t);
    }
    const float barZoom = kBarZoomBase + static_cast<float>(s.barsInBuffer);
    if (((barZoom <= s.zoomDelay && s.zoomDelay < kZoomLongestRange) || s.zoomDelay < kBarZoomBase) &&
        s.zoomDelay != barZoom) {
        s.zoomDelay = barZoom;
        hooks.storeProgramValue(kZoomDelay, barZoom);
        s.shownChanged = true;
        markHostValuesStale(s);
    }
}

void settleTiming(EngineValues& s, BlockHooks& hooks) noexcept {
    takeOverHostTempo(s, hooks);
    fitNoteDelays(s, hooks);
}

bool syncLfoToSongPosition(EngineValues& s, BlockHooks& hooks) noexcept {
    double ppq = 0.0;
    if (s.lfoBarSync == 0.0f || !hooks.songPosition(ppq)) return false;
    return syncLfoToBar(s, ppq, s.tempoBpm);
}

void placeReadPositions(EngineValues& s) noexcept {
    const int32_t n = s.bufferLength;
    for (int t = 0; t < kTapCount; ++t) {
        const int32_t asked = s.tapDelaySamples[t];
        const int32_t delay = clampTapDelay(asked, n);
        if (delay != asked) s.tapDelaySamples[t] = delay;
    }
    resetReadPositions(s);
}

}  // namespace tapestrine::dsp
