// Rules of the timing parameters: TimeMode, Tempo, Note, ZoomDel, DelayT1-8 and the editor's
// one-step shorter and longer delay commands. The arithmetic lives in effect/dsp (tempo.h,
// tempo_state.h, engine_timing.h); here it is sequenced with the host tempo query and the editor.
#include <cmath>

#include "effect/dsp/block_start.h"
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/tempo.h"
#include "effect/dsp/tempo_state.h"
#include "effect/parameter_application_rules.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kTapCount;

namespace {

int tapOf(int32_t index, int32_t first) noexcept {
    return index >= first && index < first + kTapCount ? index - first : -1;
}

// Takes over the host's tempo when it reports one inside 30..320 BPM; any reported tempo is
// remembered, so that the block start notices the next change. The answer is the one the engine's
// owner asked before it entered; where there is none (a host that changed TimeMode or Tempo from
// inside its own answer), the next block start asks in the rule's place.
ParameterHooks::HostTempo queryHostTempo(RuleContext& c) noexcept {
    float bpm = 0.0f;
    const ParameterHooks::HostTempo answer = c.hooks.hostTempo(bpm);
    if (answer == ParameterHooks::HostTempo::kNotAsked) c.s.hostTempoOwed = true;
    if (answer != ParameterHooks::HostTempo::kReported || !std::isfinite(bpm)) return answer;
    c.s.lastHostTempo = bpm;
    if (bpm >= dsp::kHostTempoMinBpm && bpm <= dsp::kHostTempoMaxBpm) {
        c.s.working[kCurrentTempo] = dsp::tempoValueFromBpm(bpm);
        c.s.tempoBpm = dsp::tempoInUseFor(bpm);
    }
    return answer;
}

void setZoom(RuleContext& c, float zoom) noexcept {
    c.s.zoomDelay = zoom;
    c.s.working[kZoomDelay] = zoom;
    c.hooks.editorSetParameter(kZoomDelay, zoom);
}

// The taps keep their note units at the new tempo; their DelayT values follow at once, as the next
// block start's fit would set them, so a program stored before any block holds delays that a reload
// at this tempo puts back on the same units.
void retimeAllTaps(EngineValues& s) noexcept {
    for (int tap = 0; tap < kTapCount; ++tap) {
        dsp::retimeTapFromNoteUnits(s, tap, s.activeRate);
        s.tapDelayValue[tap] = s.tapDelayFraction[tap];  // the value that restores the re-timed delay
    }
}

// After a re-timing: a tap now too short to take its feedback after processing gets FBPostT off,
// exactly as a DelayT that short does, so what is stored is what a restore rebuilds. A program
// being applied sets FBPostT itself, after its delays.
void limitShortPostFeedback(RuleContext& c) noexcept {
    if (c.hooks.applyingPreset()) return;
    for (int tap = 0; tap < kTapCount; ++tap) {
        if (c.s.tapDelayFraction[tap] < dsp::kShortestPostFeedbackDelay && c.s.working[kAmtPostTap0 + tap] != 0.0f)
            c.hooks.setParameterInternal(kAmtPostTap0Ghost + tap, 0.0f);
    }
}

void restartFade(EngineValues& s, int tap) noexcept {
    restartTapFade(s, kDelayTimeTap0 + tap);
}

void applyTimeMode(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    const bool applying = c.hooks.applyingPreset();
    const float mode = dsp::timeModeOf(v);
    // Time mode keeps the delays in use. Leaving Tempo or Sync for it, they (and the zoom) are first
    // fitted as a block start fits them, so that their values say what plays: a program loaded just
    // before, whose delays no block has fitted yet, switches as if a block had come between.
    if (!applying && mode == 0.0f && !dsp::isTimeMode(s)) {
        RuleBlockHooks blockHooks(c.hooks);
        dsp::fitNoteDelays(s, blockHooks);
    }
    c.store(kTimeTempoSync, v, mode);
    s.timeMode = mode;
    if (dsp::isSyncMode(s) && !applying) queryHostTempo(c);
    dsp::computeBarArithmetic(s, s.activeRate);
    if (dsp::isTimeMode(s)) {
        if (!applying) setZoom(c, dsp::zoomToTimeRange(s.zoomDelay, s.barSamples, s.activeRate));
        dsp::noteUnitsFromDelays(s);
    } else {
        if (!applying) setZoom(c, dsp::zoomToBarRange(s.zoomDelay, s.barSamples, s.activeRate));
        retimeAllTaps(s);
        limitShortPostFeedback(c);
    }
    if (s.lfoSync != 0.0f) applyLfoSyncRate(c);
    // The editor reads the tempo itself.
    c.hooks.editorSetParameter(kCurrentTempo, 0.0f);
}

void applyTempo(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    const bool applying = c.hooks.applyingPreset();
    c.store(kCurrentTempo, v);
    s.tempoBpm = dsp::tempoFromValue(v);
    if (c.hooks.processingStarted() && dsp::isSyncMode(s) && !applying) {
        // A host that reports no tempo leaves the value set in use: it stands for the host's, as
        // outside Sync, so the host's first tempo that differs from it is taken over.
        if (queryHostTempo(c) == ParameterHooks::HostTempo::kNone) s.lastHostTempo = s.tempoBpm;
    } else {
        s.lastHostTempo = s.tempoBpm;
    }
    dsp::computeBarArithmetic(s, s.activeRate);
    if (dsp::isTimeMode(s)) {
        dsp::noteUnitsFromDelays(s);
    } else {
        if (!applying && c.hooks.editorExists()) setZoom(c, dsp::zoomLimitedToBars(s.zoomDelay, s.barsInBuffer));
        retimeAllTaps(s);
        limitShortPostFeedback(c);
    }
    if (s.lfoSync != 0.0f) applyLfoSyncRate(c);
    // In Sync the tempo shown is the one in use, the host's where it reports one: the value set is
    // not reported or stored as a change, but what is in effect (the tempo, the zoom and the synced
    // LFO rate it set, the re-timed delays) is stored, as a block start stores a host tempo it takes
    // over, so a save holds what the host reads back, which is the tempo in use too.
    if (changeSkipsTail(s, kCurrentTempo)) {
        c.storeHost(kCurrentTempo, s.working[kCurrentTempo]);
        c.hooks.editorShowTempoDigits(s.working[kCurrentTempo]);
        if (!applying && !c.hooks.deferWorkingProgramStore()) storeWorkingProgram(s, c.hooks);
        c.runTail = false;
    }
}

void applyNote(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    c.store(kCurrentNote, v);
    s.noteDivision = dsp::noteDivisionFor(v);
    dsp::computeBarArithmetic(s, s.activeRate);
    // A program's delays are fitted by its own DelayT values, which follow.
    if (!c.hooks.applyingPreset()) {
        dsp::refitTapsToNoteUnit(s);
        limitShortPostFeedback(c);
    }
}

void applyDelayTime(RuleContext& c, int tap, float v) noexcept {
    restartFade(c.s, tap);
    c.store(kDelayTimeTap0 + tap, v);
    dsp::setTapDelayValue(c.s, tap, v);
    // A delay this short takes its feedback before processing.
    if (v < dsp::kShortestPostFeedbackDelay) c.hooks.setParameterInternal(kAmtPostTap0Ghost + tap, 0.0f);
}

void applyDelayStep(RuleContext& c, int tap, bool longer) noexcept {
    restartFade(c.s, tap);
    const float f = dsp::stepTapDelay(c.s, tap, longer);
    c.s.working[kDelayTimeTap0 + tap] = f;
    if (f < dsp::kShortestPostFeedbackDelay) c.hooks.setParameterInternal(kAmtPostTap0Ghost + tap, 0.0f);
}

}  // namespace

bool changeSkipsTail(const EngineValues& s, int32_t index) noexcept {
    return index == kCurrentTempo && dsp::isSyncMode(s);
}

bool applyTimingRule(RuleContext& c, int32_t index, float v) noexcept {
    int tap;
    if ((tap = tapOf(index, kDelayTimeTap0)) >= 0) {
        applyDelayTime(c, tap, v);
    } else if ((tap = tapOf(index, kDelayTimeTap0Down)) >= 0) {
        applyDelayStep(c, tap, false);
    } else if ((tap = tapOf(index, kDelayTimeTap0Up)) >= 0) {
        applyDelayStep(c, tap, true);
    } else if (index == kTimeTempoSync) {
        applyTimeMode(c, v);
    } else if (index == kCurrentTempo) {
        applyTempo(c, v);
    } else if (index == kCurrentNote) {
        applyNote(c, v);
    } else if (index == kZoomDelay) {
        c.store(index, v);
        c.s.zoomDelay = v;
    } else {
        return false;
    }
    return true;
}

}  // namespace tapestrine::effect
