// Rules of the feedback section: the feedback mode and the routing pointers it sets, each tap's
// post-processing feedback choice and its feed to the master feedback, the source tap, the
// master feedback's level, pans, filter, modulation and drive, and its switch.
#include "effect/dsp/engine_timing.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/tempo_state.h"
#include "effect/parameter_application_curves.h"
#include "effect/parameter_application_rules.h"

namespace tapestrine::effect {

using dsp::EngineValues;
using dsp::kMultiFb;
using dsp::kMultiTap;
using dsp::kTapCount;
using dsp::kTapestrine;

namespace {

// The lowest SelectFB outside MULTITAP; it selects tap index 0 because 8 × 0.125 − 1 = 0.
constexpr float kLowestSelectFb = 0.125f;  // tap 1

// The tap's offset inside the run of kTapCount indices that starts at first, or -1 outside it; for
// example first + 3 gives 3.
int tapOf(int32_t index, int32_t first) noexcept {
    return index >= first && index < first + kTapCount ? index - first : -1;
}

// A tap's feedback is taken after its processing only while it is on and chose so.
bool takesPostFeedback(const EngineValues& s, int j) noexcept {
    return s.tapFeedbackPost[j] != 0.0f && s.tapOn[j] != 0.0f;
}

// The engine copy and the working value are written together, so the next mirror reports what the
// engine uses.
void setPostFeedback(EngineValues& s, int j, float value) noexcept {
    s.tapFeedbackPost[j] = value;
    s.working[kAmtPostTap0 + j] = value;
}

// The pointers through which each tap feeds back, for the current mode and each tap's choice.
void routeFeedback(EngineValues& s) noexcept {
    // A tap that no longer takes post feedback, because it is off or did not choose it, has its
    // choice cleared before its pointer is routed for the mode.
    for (int j = 0; j < kTapCount; ++j) {
        const bool post = takesPostFeedback(s, j);
        if (!post) setPostFeedback(s, j, 0.0f);
        dsp::routeTapFeedback(s, s.feedbackMode, j, post);
    }
}

void applyPostFeedback(RuleContext& c, int tap, float v) noexcept {
    EngineValues& s = c.s;
    c.storeHost(kAmtPostTap0 + tap, v);
    // Below the shortest delay the post choice is forced to 0 whatever v says, while the host
    // value still keeps v.
    const bool tooShort = s.tapDelayValue[tap] < dsp::kShortestPostFeedbackDelay;
    setPostFeedback(s, tap, tooShort ? 0.0f : flagOf(v));
    routeFeedback(s);
}

void applyTapToFeedback(RuleContext& c, int tap, float v) noexcept {
    EngineValues& s = c.s;
    c.storeHost(kTapToFB0 + tap, v);
    s.tapToFb[tap] = flagOf(v);
    s.working[kTapToFB0 + tap] = s.tapToFb[tap];
    // In MULTITAP only one tap feeds the master feedback.
    if (s.feedbackMode == kMultiTap && s.tapToFb[tap] == 1.0f) {
        // Every other tap is cleared, so at most this tap feeds the master feedback.
        for (int j = 0; j < kTapCount; ++j) {
            if (j == tap) continue;
            s.tapToFb[j] = 0.0f;
            s.working[kTapToFB0 + j] = 0.0f;
        }
    }
    // The sends are recomputed only after all the flags are settled.
    updateFeedbackSends(s);
    if (c.hooks.applyingPreset()) c.hooks.editorRefreshGraphBars();
}

void applySelectFeedback(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    c.storeHost(kSelectFB, v);
    // In MULTITAP the selection is forced to 0 and savedSelectFb is left alone, so leaving
    // MULTITAP can restore it.
    if (s.feedbackMode == kMultiTap) {
        s.selectFb = 0.0f;
    } else {
        // A value below tap 1 is lifted to it; for example 0.05 becomes 0.125.
        s.selectFb = v < kLowestSelectFb ? kLowestSelectFb : v;
        s.savedSelectFb = s.selectFb;
    }
    s.working[kSelectFB] = s.selectFb;
    // For example, selectFb 0.5 gives 4 − 1, which is tap index 3, and selectFb 0 in MULTITAP
    // gives -1, which the next line lifts to 0.
    const int32_t tap = dsp::truncClamped(8.0f * s.selectFb, 0, kTapCount) - 1;
    s.selectedFbTap = tap < 0 ? 0 : (tap >= kTapCount ? kTapCount - 1 : tap);
    // The tail reports SelectFB even when the rule was entered through its ghost.
    c.reportIndex = kSelectFB;
}

void applyFeedbackMode(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    ParameterHooks& hooks = c.hooks;
    // The host keeps the raw 0..2 value. Above 1 selects MULTI FB, any other value above 0 selects
    // MULTITAP, and 0 selects Tapestrine.
    s.hostValues[kModeFB] = v;
    s.multiFbOn = 0;
    if (v > 1.0f) {
        s.feedbackMode = kMultiFb;
        s.working[kModeFB] = 2.0f;
        s.multiFbOn = 1;
        // MULTI FB switches the master feedback off through its ghost, so the editor and the
        // program see the switch at 0.
        hooks.setParameterInternal(kActiveFBGhost, 0.0f);
    } else {
        s.feedbackMode = v > 0.0f ? kMultiTap : kTapestrine;
        s.working[kModeFB] = static_cast<float>(s.feedbackMode);
    }

    // The master input is routed before the taps, because each tap's routing depends on the mode.
    dsp::routeMasterFeedbackInput(s, s.feedbackMode);
    for (int j = 0; j < kTapCount; ++j) {
        const bool post = takesPostFeedback(s, j);
        dsp::routeTapFeedback(s, s.feedbackMode, j, post);
        // Each tap without post feedback has its choice cleared through the ghost, so the editor
        // and the program see 0.
        if (!post) hooks.setParameterInternal(kAmtPostTap0Ghost + j, 0.0f);
    }
    if (s.feedbackMode == kMultiTap) {
        // The mode is already MULTITAP at this point, so the SelectFB rule stores 0.
        hooks.setParameterInternal(kSelectFBGhost, 0.0f);
        // Entering MULTITAP keeps only the lowest tap that fed the master feedback.
        for (int keep = 0; keep < kTapCount; ++keep) {
            if (s.tapToFb[keep] != 1.0f) continue;
            for (int j = 0; j < kTapCount; ++j) {
                if (j != keep) hooks.setParameterInternal(kTapToFB0Ghost + j, 0.0f);
            }
            break;
        }
    } else {
        hooks.setParameterInternal(kSelectFBGhost, s.savedSelectFb);
    }
}

void applyMasterFilterType(RuleContext& c, float v) noexcept {
    EngineValues& s = c.s;
    // During a program a stale type forces the full set-up even when the type equals the previous
    // one.
    if (c.hooks.applyingPreset()) s.fbFilterType = dsp::kStaleFilterType;
    c.store(kTypeFilterFB, v);
    // A new filter starts from silence: the master and per-tap feedback signals and its states.
    dsp::clearForNewFilterType(s);
    // This rounds to the nearest of 0..5; for example v 0.5 gives 3.
    const int32_t type = dsp::truncClamped(5.0f * v + 0.5f, 0, 5);
    // An unchanged type still has its signals cleared above.
    if (type == s.fbFilterType) return;
    s.fbFilterType = type;
    // Types 3..5 leave fbFilterOutput as it was.
    if (type <= 2) s.fbFilterOutput = type;
    // For a stale type the previous Q comes from fbFilterQ[0].
    s.fbFilterQ.fill(feedbackFilterQ(type, s.working[kResoBandFilterFB], s.fbFilterQ[0]));
}

void updateFbModAmounts(EngineValues& s) noexcept {
    const float source = s.working[kSourceFilterFB];
    // The source crossfades the depth between modulation inputs A and B.
    s.fbModAmountA = (1.0f - source) * s.fbModDepth;
    s.fbModAmountB = source * s.fbModDepth;
}

}  // namespace

bool applyFeedbackRule(RuleContext& c, int32_t index, float v) noexcept {
    EngineValues& s = c.s;
    int tap;
    // The tap runs are checked first. Any index the switch does not know returns false, so
    // applyParameter tries the next family.
    if ((tap = tapOf(index, kAmtPostTap0)) >= 0) {
        applyPostFeedback(c, tap, v);
        return true;
    }
    if ((tap = tapOf(index, kTapToFB0)) >= 0) {
        applyTapToFeedback(c, tap, v);
        return true;
    }
    switch (index) {
        case kModeFB:
            applyFeedbackMode(c, v);
            return true;
        case kSelectFB:
            applySelectFeedback(c, v);
            return true;
        case kGainFB:
            c.store(index, v);
            s.feedbackGain = v;
            s.feedbackGainVector.fill(v);
            return true;
        case kPanRFB:
            c.store(index, v);
            s.feedbackPanRight = v;
            // The right pan fills slots 1 and 3 and the left pan fills slots 0 and 2.
            s.feedbackPanVector[1] = 1.0f - v;
            s.feedbackPanVector[3] = v;
            return true;
        case kPanLFB:
            c.store(index, v);
            s.feedbackPanLeft = v;
            s.feedbackPanVector[0] = 1.0f - v;
            s.feedbackPanVector[2] = v;
            return true;
        case kLinkPanFB:
            c.store(index, v);
            s.feedbackPanLinked = v;
            return true;
        case kTypeFilterFB:
            applyMasterFilterType(c, v);
            return true;
        case kCutFilterFB:
            c.store(index, v);
            s.fbFilterCutoffHz = cutoffHzFor(v);
            return true;
        case kResoBandFilterFB:
            c.store(index, v);
            s.fbFilterQ.fill(feedbackFilterQ(s.fbFilterType, v, s.fbFilterQ[0]));
            return true;
        case kSourceFilterFB:
            c.store(index, v);
            updateFbModAmounts(s);
            return true;
        case kDepthFilterFB:
            c.store(index, v);
            // A depth of 0..1 becomes -1..1. For example, v 0.75 gives 0.5, and with source 0.25
            // the amounts are A 0.375 and B 0.125.
            s.fbModDepth = 2.0f * (v - 0.5f);
            updateFbModAmounts(s);
            return true;
        case kActiveFilterFB:
            // The biquad is cleared before the switch, so switching it on starts from silence.
            dsp::clearFeedbackBiquad(s);
            c.store(index, v, flagOf(v));
            s.fbFilterOn = flagOf(v);
            return true;
        case kSaturationDrvFB:
            c.store(index, v);
            s.fbDriveShape.fill(driveShapeFor(v));
            return true;
        case kActiveDrvFB:
            c.store(index, v, flagOf(v));
            s.fbDriveOn = flagOf(v);
            return true;
        case kActiveFB:
            c.storeHost(index, v);
            // In MULTI FB the feedback stays off whatever the host value is.
            s.feedbackOn = s.feedbackMode == kMultiFb ? 0.0f : flagOf(v);
            s.working[index] = s.feedbackOn;
            return true;
        default:
            return false;
    }
}

}  // namespace tapestrine::effect
