// Tag translation for MIDI learning and the edited parameter. See midi_learn_tags.h.
#include "effect/midi_learn_tags.h"

#include "parameters/parameter_index.h"

namespace tapestrine::effect {

namespace {

// A run of consecutive tags that stand for a run of parameters (same length), or for one
// parameter when `sameParameter` is set.
struct TagRun {
    int32_t firstTag;
    int32_t lastTag;
    int32_t firstParameter;
    bool sameParameter;
};

constexpr TagRun kTagRuns[] = {
    {kNumMod, kDenomMod, kFreqMod, true},
    {kGainTap0Display, kGainTap7Display, kGainTap0, false},
    {kAmtTap0Display, kAmtTap7Display, kAmtTap0, false},
    {kWidthTap0Display, kPanTap7Display, kWidthTap0, false},
    {kCutFilter0Display, kDepthFilter7Display, kCutFilter0, false},
    {kSaturationDrv0Display, kSaturationDrv7Display, kSaturationDrv0, false},
    {kDryWetRev0Display, kDryWetRev7Display, kDryWetRev0, false},
    {kCurrentNoteDown, kCurrentNoteUp, kCurrentNote, true},
    {kCurrentTempoUp, kCurrentTempoDown, kCurrentTempo, true},
    {kDelayTimeTap0Down, kDelayTimeTap7Down, kDelayTimeTap0, false},
    {kDelayTimeTap0Up, kDelayTimeTap7Up, kDelayTimeTap0, false},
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

}  // namespace

int32_t parameterForTag(int32_t tag) noexcept {
    for (const TagRun& run : kTagRuns) {
        if (tag < run.firstTag || tag > run.lastTag) continue;
        return run.sameParameter ? run.firstParameter : run.firstParameter + (tag - run.firstTag);
    }
    return tag;
}

int32_t learnableParameterForTag(int32_t tag) noexcept {
    for (const TagSpan& span : kNotLearnable)
        if (tag >= span.first && tag <= span.last) return -1;
    return parameterForTag(tag);
}

}  // namespace tapestrine::effect
