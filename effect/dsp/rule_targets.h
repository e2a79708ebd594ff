// The values the parameter rules set for the blocks, in two copies: the rules' own and the one the
// blocks read.
//
// Each stage's state type (level_stage.h, tap_bank.h, ...) holds the copy the block processors
// read; the stage's `...Targets` type below derives from it and declares the same fields again, so
// that through an EngineState (and so in every rule, lifecycle operation and read-back) a name
// such as `tapGain` is the rules' copy, while a block processor that takes the stage's own type
// reads the block's copy. Which fields have two copies is listed once per stage here; their types
// and start values come from the stage's header.
//
// Threads: the rules' copy is written only by whoever holds the rules token (EngineState::
// rulesToken, see rule_turn.h): a host or GUI thread inside the engine gate, or the audio thread
// for a change of its own. The block's copy belongs to the audio thread; takeRuleTargets brings
// it up to date at a block start, under the token, and also carries out what the rules asked of
// the running state (a fade restart, a cleared filter, re-derived LFO phases), which the rules
// leave as requests instead of writing state a block is using. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effect/dsp/envelope_state.h"
#include "effect/dsp/feedback.h"
#include "effect/dsp/level_stage.h"
#include "effect/dsp/lfo_state.h"
#include "effect/dsp/tap_bank.h"
#include "effect/dsp/tap_cutoff.h"
#include "effect/dsp/tap_drive.h"
#include "effect/dsp/tap_filter_state.h"

namespace tapestrine::dsp {

// The fields of each stage that the rules (or a rate change) set and the block processors read.
// clang-format off
#define TAPESTRINE_LEVEL_TARGETS(X, Stage) \
    X(Stage, powerOn)                      \
    X(Stage, levelVector)
#define TAPESTRINE_TAP_BANK_TARGETS(X, Stage) \
    X(Stage, tapOnVector)                     \
    X(Stage, tapGain)                         \
    X(Stage, tapWidthSum)                     \
    X(Stage, tapWidthDiff)                    \
    X(Stage, tapBalanceA)                     \
    X(Stage, tapBalanceB)                     \
    X(Stage, tapReverbSend)                   \
    X(Stage, tapReverbDry)                    \
    X(Stage, tapFadeStep)                     \
    X(Stage, tapFadeWait)
#define TAPESTRINE_TAP_FILTER_TARGETS(X, Stage) \
    X(Stage, filterKind)                        \
    X(Stage, filterQ)                           \
    X(Stage, filterGain)                        \
    X(Stage, filterGainRoot)                    \
    X(Stage, filterWet)                         \
    X(Stage, filterDry)
#define TAPESTRINE_TAP_DRIVE_TARGETS(X, Stage) \
    X(Stage, preDriveWet)                      \
    X(Stage, preDriveDry)                      \
    X(Stage, postDriveWet)                     \
    X(Stage, postDriveDry)                     \
    X(Stage, driveShape)
#define TAPESTRINE_TAP_CUTOFF_TARGETS(X, Stage) \
    X(Stage, modAmountA)                        \
    X(Stage, modAmountB)                        \
    X(Stage, lfoPhaseSelect)                    \
    X(Stage, filterCutoffHz)                    \
    X(Stage, fbModAmountA)                      \
    X(Stage, fbModAmountB)                      \
    X(Stage, fbFilterCutoffHz)
#define TAPESTRINE_LFO_TARGETS(X, Stage) \
    X(Stage, lfoBarSync)                 \
    X(Stage, lfoRateHz)                  \
    X(Stage, lfoPhaseStep)               \
    X(Stage, lfoPhaseOffset)             \
    X(Stage, lfoShape)
#define TAPESTRINE_ENVELOPE_TARGETS(X, Stage) \
    X(Stage, followerInputLeft)               \
    X(Stage, followerInputRight)              \
    X(Stage, envelopeFastCoef)                \
    X(Stage, envelopeSlowCoef)
#define TAPESTRINE_FEEDBACK_TARGETS(X, Stage) \
    X(Stage, tapFeedbackSend)                 \
    X(Stage, selectedFbTap)                   \
    X(Stage, feedbackOn)                      \
    X(Stage, feedbackGainVector)              \
    X(Stage, feedbackPanVector)               \
    X(Stage, fbFilterOn)                      \
    X(Stage, fbFilterType)                    \
    X(Stage, fbFilterOutput)                  \
    X(Stage, fbFilterQ)                       \
    X(Stage, fbDriveOn)                       \
    X(Stage, fbDriveShape)                    \
    X(Stage, tapOwnFeedbackLeft)              \
    X(Stage, tapOwnFeedbackRight)             \
    X(Stage, tapSendLeft)                     \
    X(Stage, tapSendRight)                    \
    X(Stage, masterFeedbackInputLeft)         \
    X(Stage, masterFeedbackInputRight)
// clang-format on

// The rules' copy of a field, of the stage's type.
#define TAPESTRINE_DECLARE_TARGET(Stage, name) decltype(Stage::name) name;
// One field from the rules' copy (`from`) to the block's (`to`), or back.
#define TAPESTRINE_COPY_TARGET(Stage, name) copyTarget(to.Stage::name, from.name);
#define TAPESTRINE_COPY_TARGET_BACK(Stage, name) copyTarget(to.name, from.Stage::name);

template <typename T>
inline void copyTarget(T& to, const T& from) noexcept {
    to = from;
}
template <typename T, std::size_t N>
inline void copyTarget(T (&to)[N], const T (&from)[N]) noexcept {
    for (std::size_t k = 0; k < N; ++k) to[k] = from[k];
}

// Each stage's rules' copy starts as the stage's start values.
#define TAPESTRINE_RULE_SIDE(Targets, Stage, LIST) \
    Targets() noexcept {                           \
        Targets& to = *this;                       \
        const Stage& from = *this;                 \
        LIST(TAPESTRINE_COPY_TARGET_BACK, Stage)   \
    }                                              \
    LIST(TAPESTRINE_DECLARE_TARGET, Stage)

struct LevelTargets : LevelState {
    TAPESTRINE_RULE_SIDE(LevelTargets, LevelState, TAPESTRINE_LEVEL_TARGETS)
};

struct TapBankTargets : TapBankState {
    TAPESTRINE_RULE_SIDE(TapBankTargets, TapBankState, TAPESTRINE_TAP_BANK_TARGETS)
    // Requests: taps whose fade restarts from silence (bit per tap).
    uint32_t fadeRestarts = 0;
};

struct TapFilterTargets : TapFilterState {
    TAPESTRINE_RULE_SIDE(TapFilterTargets, TapFilterState, TAPESTRINE_TAP_FILTER_TARGETS)
    // Requests (bit per tap): history cleared; glided gain and root set to their targets at once.
    uint32_t filterClears = 0;
    uint32_t filterGainSnaps = 0;
};

struct TapDriveTargets : TapDriveState {
    TAPESTRINE_RULE_SIDE(TapDriveTargets, TapDriveState, TAPESTRINE_TAP_DRIVE_TARGETS)
};

struct TapCutoffTargets : TapCutoffState {
    TAPESTRINE_RULE_SIDE(TapCutoffTargets, TapCutoffState, TAPESTRINE_TAP_CUTOFF_TARGETS)
};

struct LfoTargets : LfoState {
    TAPESTRINE_RULE_SIDE(LfoTargets, LfoState, TAPESTRINE_LFO_TARGETS)
    // Request: outputs A and B take their phases afresh from the reference phase and the offset.
    bool lfoPhasesStale = false;
};

struct EnvelopeTargets : EnvelopeState {
    TAPESTRINE_RULE_SIDE(EnvelopeTargets, EnvelopeState, TAPESTRINE_ENVELOPE_TARGETS)
};

struct FeedbackTargets : FeedbackState {
    TAPESTRINE_RULE_SIDE(FeedbackTargets, FeedbackState, TAPESTRINE_FEEDBACK_TARGETS)
    // Requests: a new master filter type starts from silence; the filter switch clears the biquad.
    bool feedbackClearForType = false;
    bool feedbackClearBiquad = false;
};

}  // namespace tapestrine::dsp
