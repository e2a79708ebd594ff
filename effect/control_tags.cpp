// Tag translation for MIDI learning, the edited parameter and the host's edit gestures. See
// control_tags.h.
#include "effect/control_tags.h"

#include "parameters/parameter_index.h"

namespace tapestrine::effect {

namespace {

// A run of consecutive tags that stand for a run of parameters (same length), or for one
// parameter when `sameParameter` is set. `automated`: the controls' edits are sent to the host as
// automation of that parameter, so their gestures are that parameter's at the host.
struct TagRun {
    int32_t firstTag;
    int32_t lastTag;
    int32_t firstParameter;
    bool sameParameter;
    bool automated;
};

constexpr TagRun kTagRuns[] = {
    {kNumMod, kDenomMod, kFreqMod, true, false},
    {kGainTap0Display, kGainTap7Display, kGainTap0, false, true},
    {kAmtTap0Display, kAmtTap7Display, kAmtTap0, false, true},
    {kWidthTap0Display, kPanTap7Display, kWidthTap0, false, true},
    {kCutFilter0Display, kDepthFilter7Display, kCutFilter0, false, true},
    {kSaturationDrv0Display, kSaturationDrv7Display, kSaturationDrv0, false, true},
    {kDryWetRev0Display, kDryWetRev7Display, kDryWetRev0, false, true},
    {kCurrentNoteDown, kCurrentNoteUp, kCurrentNote, true, true},
    {kCurrentTempoUp, kCurrentTempoDown, kCurrentTempo, true, true},
    {kDelayTimeTap0Down, kDelayTimeTap7Down, kDelayTimeTap0, false, false},
    {kDelayTimeTap0Up, kDelayTimeTap7Up, kDelayTimeTap0, false, false},
};

// Controls whose tag cannot be learned, as inclusive runs.
struct TagSpan {
    int32_t first;
    int32_t last;
};

constexpr TagSpan kNotLearnable[] = {
    {kZoomDelay, kZoomDelay}, {kPhaseFilter0, kPhaseFilter7},    {kLinkTap0, kLinkTap7}, {kTapToFB0, kTapToFB7},
    {kLinkPanFB, kLinkPanFB}, {kZoomDelayPlus, kZoomDelayMinus}, {kMeterMode, kPanic},   {kVEK417, kVEK417},
};

// Each run's parameters must stay inside the host parameters.
constexpr bool runsAreSound() {
    for (const TagRun& run : kTagRuns) {
        const int32_t span = run.sameParameter ? 0 : run.lastTag - run.firstTag;
        if (run.lastTag < run.firstTag || run.firstParameter < 0 || run.firstParameter + span >= kNumParams)
            return false;
    }
    return true;
}
static_assert(runsAreSound(), "every translated tag lands on a host parameter");

const TagRun* runOf(int32_t tag) {
    for (const TagRun& run : kTagRuns)
        if (tag >= run.firstTag && tag <= run.lastTag) return &run;
    return nullptr;
}

int32_t translated(const TagRun& run, int32_t tag) {
    return run.sameParameter ? run.firstParameter : run.firstParameter + (tag - run.firstTag);
}

}  // namespace

int32_t parameterForTag(int32_t tag) noexcept {
    const TagRun* run = runOf(tag);
    return run ? translated(*run, tag) : tag;
}

int32_t learnableParameterForTag(int32_t tag) noexcept {
    for (const TagSpan& span : kNotLearnable)
        if (tag >= span.first && tag <= span.last) return -1;
    return parameterForTag(tag);
}

int32_t hostGestureParameterForTag(int32_t tag) noexcept {
    const TagRun* run = runOf(tag);
    if (run && run->automated) return translated(*run, tag);
    return tag >= 0 && tag < kNumParams ? tag : -1;
}

}  // namespace tapestrine::effect
