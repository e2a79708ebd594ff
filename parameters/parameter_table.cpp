// The host parameter table and the operations that read nothing else.
// Any thread, no allocation; see parameter_table.h.
#include "parameters/parameter_table.h"

#include "parameters/parameter_text.h"

namespace {

// Each row is one expansion of the TAPESTRINE_HOST_PARAMETERS list, taking name, label, default,
// kind and steps in that order; the first column is not used here, and rows follow the order of
// the list.
const ParameterInfo kParameters[] = {
#define TAPESTRINE_PARAMETER_ROW(e, name, label, def, kind, steps) {name, label, def, ParameterKind::kind, steps},
    TAPESTRINE_HOST_PARAMETERS(TAPESTRINE_PARAMETER_ROW)
#undef TAPESTRINE_PARAMETER_ROW
};
// Adding or removing a row without changing kNumParams fails the build here, so the bounds check
// in parameterInfo always keeps indices inside this array.
static_assert(sizeof kParameters / sizeof kParameters[0] == kNumParams, "one row per host parameter");

// Names and labels must fit the host's buffers; checked once for the whole table at compile time.
constexpr bool allTextsFit() {
    // sizeof of a string literal counts its NUL, so "LinkPanFB" measures 10 bytes, exactly
    // kParameterNameBytes; labels are held to 4 bytes, meaning 3 characters plus NUL.
    std::size_t longestName = 0, longestLabel = 0;
// The trailing columns are swallowed by the variadic part; sizeof gives text lengths only while
// name and label are string literals.
#define TAPESTRINE_TEXT_LENGTHS(e, name, label, ...)            \
    if (sizeof(name) > longestName) longestName = sizeof(name); \
    if (sizeof(label) > longestLabel) longestLabel = sizeof(label);
    TAPESTRINE_HOST_PARAMETERS(TAPESTRINE_TEXT_LENGTHS)
#undef TAPESTRINE_TEXT_LENGTHS
    return longestName <= kParameterNameBytes && longestLabel <= 4;
}
static_assert(allTextsFit(), "a name or label is longer than its host buffer");

// The per-tap parameters, in the order in which the defaults are applied to one tap.
constexpr int32_t kTapDefaultOrder[] = {
    kDelayTimeTap0, kAmtTap0,       kAmtPostTap0,     kGainTap0,       kWidthTap0,     kPanTap0,
    kTypeFilter0,   kCutFilter0,    kResoBandFilter0, kGainFilter0,    kSourceFilter0, kDepthFilter0,
    kPhaseFilter0,  kActiveFilter0, kPrePostDrv0,     kSaturationDrv0, kActiveDrv0,    kDryWetRev0,
    kActiveRev0,    kOnOffTap0,     kLinkTap0,        kTapToFB0,
};

// Global ranges applied before the taps, and the feedback ranges applied after them.
struct IndexRange {
    // Both ends are inclusive: {kOnOff, kOnOff} names one parameter.
    int32_t first, last;
};
// Each range is walked from first to last, so it relies on its indices being contiguous; indices
// between ranges are not applied in this pass.
constexpr IndexRange kGlobalDefaultOrder[] = {
    {kOnOff, kOnOff},
    {kInputGain, kTimeTempoSync},
    {kCurrentTempo, kCurrentTempo},
    {kCurrentNote, kCurrentNote},
    {kZoomDelay, kZoomDelay},
    {kSyncMod, kActiveRev},
    {kVARiationRev, kVARiationRev},
    {kTapTempoPad, kTapTempoPad},
};
constexpr IndexRange kFeedbackDefaultOrder[] = {
    {kModeFB, kModeFB},    {kSelectFB, kSelectFB},        {kTypeFilterFB, kActiveFilterFB},
    {kGainFB, kLinkPanFB}, {kSaturationDrvFB, kActiveFB},
};

// Sums last - first + 1 over the ranges; a single-index range adds 1.
template <std::size_t N>
constexpr int32_t countIndices(const IndexRange (&ranges)[N]) {
    int32_t n = 0;
    for (const IndexRange& r : ranges) n += r.last - r.first + 1;
    return n;
}
// The 22 per-tap entries times 8 taps give 176 steps; with the extra ActTap1 step, the global and
// feedback ranges must supply the remaining 40 of kNumParams + 1. Only the total is checked, not
// that each index appears once.
static_assert(countIndices(kGlobalDefaultOrder) + 8 * int32_t(sizeof kTapDefaultOrder / sizeof(int32_t)) + 1 +
                      countIndices(kFeedbackDefaultOrder) ==
                  kDefaultStepCount,
              "the default order must fill its steps exactly");

}  // namespace

const ParameterInfo* parameterInfo(int32_t index) noexcept {
    if (index < 0 || index >= kNumParams) return nullptr;
    return &kParameters[index];
}

// A raw parameter with 19 steps answers 18. Every other kind, and an unknown index (info is null),
// answers 1.0.
float parameterMaximum(int32_t index) noexcept {
    const ParameterInfo* info = parameterInfo(index);
    return info && info->kind == ParameterKind::Raw ? static_cast<float>(info->steps - 1) : 1.0f;
}

// Negatives are handled before the lookup. NaN fails both comparisons and passes through. Values
// are limited but not rounded: a raw maximum of 2 turns 2.7 into 2.0.
float clampToParameterRange(int32_t index, float v) noexcept {
    if (v < 0.0f) return 0.0f;
    const float high = parameterMaximum(index);
    return v > high ? high : v;
}

// An unknown index copies an empty text; a longer name is cut to kParameterNameBytes - 1
// characters plus NUL.
void getParameterNameText(int32_t index, char* text) noexcept {
    const ParameterInfo* info = parameterInfo(index);
    copyTextBounded(text, kParameterNameBytes, info ? info->name : "");
}

void getParameterLabelText(int32_t index, char* text) noexcept {
    const ParameterInfo* info = parameterInfo(index);
    copyTextBounded(text, kParameterLabelBytes, info ? info->label : "");
}

float parameterDefault(int32_t index) noexcept {
    const ParameterInfo* info = parameterInfo(index);
    return info ? info->defaultValue : 0.0f;
}

// A non-null values must hold at least kNumParams floats; nothing else is checked.
void fillDefaultValues(float* values) noexcept {
    if (values == nullptr) return;
    for (int32_t i = 0; i < kNumParams; ++i) values[i] = kParameters[i].defaultValue;
}

// The static_assert on the step count keeps n within kDefaultStepCount, so steps[n++] stays in
// bounds.
void fillDefaultSteps(DefaultStep (&steps)[kDefaultStepCount]) noexcept {
    int n = 0;
    auto add = [&](int32_t index, float value) { steps[n++] = {index, value}; };
    for (const IndexRange& r : kGlobalDefaultOrder)
        for (int32_t i = r.first; i <= r.last; ++i) add(i, kParameters[i].defaultValue);
    // Every tap is first set up switched off; only tap 1 is switched on afterwards.
    for (int32_t tap = 0; tap < 8; ++tap)
        for (int32_t base : kTapDefaultOrder)
            add(base + tap, base == kOnOffTap0 ? 0.0f : kParameters[base + tap].defaultValue);
    // Restores the first tap's on/off to its table default; the other seven taps keep the 0 set in
    // the loop, because base + tap puts tap k of each per-tap parameter at its base index plus k.
    add(kOnOffTap0, kParameters[kOnOffTap0].defaultValue);
    // Feedback parameters are applied last, after every tap has been set up.
    for (const IndexRange& r : kFeedbackDefaultOrder)
        for (int32_t i = r.first; i <= r.last; ++i) add(i, kParameters[i].defaultValue);
}
