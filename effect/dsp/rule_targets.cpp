// The block's take-over of the rules' values (see rule_targets.h and rule_turn.h).
#include <atomic>

#include "effect/dsp/lfo.h"
#include "effect/dsp/rule_turn.h"

namespace tapestrine::dsp {
namespace {

// Acts on the requests the rules left, against the block's copies, and zeroes each request
// afterwards so it acts at one block start only.
void takeRequests(EngineState& s) noexcept {
    TapBankState& taps = s;
    for (int t = 0; t < kTapCount; ++t) {
        // One bit per tap: fadeRestarts 0b101 silences the fades of taps 0 and 2, and any restart
        // sets the shared counter back to 0.
        if ((s.fadeRestarts >> t) & 1u) {
            taps.tapFadeGains[static_cast<size_t>(t)] = 0.0f;
            taps.tapFadeCounter = 0;
        }
    }
    s.fadeRestarts = 0;

    TapFilterState& filters = s;
    for (int t = 0; t < kTapCount; ++t) {
        const auto lane = static_cast<size_t>(t);
        if ((s.filterClears >> t) & 1u) clearTapFilter(filters, t);
        if ((s.filterGainSnaps >> t) & 1u) {
            // Through TapFilterState this is the block's copy, already refreshed by
            // takeRuleTargets, so the glide jumps to the new target.
            filters.filterGainSmoothed[lane] = filters.filterGain[lane];
            filters.filterGainRootSmoothed[lane] = filters.filterGainRoot[lane];
        }
    }
    s.filterClears = 0;
    s.filterGainSnaps = 0;

    if (s.lfoPhasesStale) {
        LfoState& lfo = s;
        // lfoPhaseOffset here is the block's copy, refreshed just before, so A and B sit that far
        // behind and ahead of the reference phase.
        lfo.lfoPhaseA = wrapPhaseOnce(lfo.lfoPhase - lfo.lfoPhaseOffset);
        lfo.lfoPhaseB = wrapPhaseOnce(lfo.lfoPhase + lfo.lfoPhaseOffset);
        s.lfoPhasesStale = false;
    }

    FeedbackState& feedback = s;
    if (s.feedbackClearForType) clearForNewFilterType(feedback);
    if (s.feedbackClearBiquad) clearFeedbackBiquad(feedback);
    s.feedbackClearForType = false;
    s.feedbackClearBiquad = false;
}

}  // namespace

void takeRuleTargets(EngineState& s) noexcept {
    // Taken first: a change made after this load moves the generation again, and the next block
    // start takes it.
    s.takenGeneration = s.ruleGeneration.load(std::memory_order_relaxed);
    // Both name the same state: each copy macro writes the stage base's field (the block's copy)
    // from EngineState's field of that name (the rules' copy).
    EngineState& to = s;
    const EngineState& from = s;
    TAPESTRINE_LEVEL_TARGETS(TAPESTRINE_COPY_TARGET, LevelState)
    TAPESTRINE_TAP_BANK_TARGETS(TAPESTRINE_COPY_TARGET, TapBankState)
    TAPESTRINE_TAP_FILTER_TARGETS(TAPESTRINE_COPY_TARGET, TapFilterState)
    TAPESTRINE_TAP_DRIVE_TARGETS(TAPESTRINE_COPY_TARGET, TapDriveState)
    TAPESTRINE_TAP_CUTOFF_TARGETS(TAPESTRINE_COPY_TARGET, TapCutoffState)
    TAPESTRINE_LFO_TARGETS(TAPESTRINE_COPY_TARGET, LfoState)
    TAPESTRINE_ENVELOPE_TARGETS(TAPESTRINE_COPY_TARGET, EnvelopeState)
    TAPESTRINE_FEEDBACK_TARGETS(TAPESTRINE_COPY_TARGET, FeedbackState)
    takeRequests(s);
}

}  // namespace tapestrine::dsp
