// formatParameterDisplay: the table of which display rule, and which names, each host parameter
// uses. See parameter_display.h; the rules are in parameter_display_names.cpp and
// parameter_display_numbers.cpp.
#include "effect/parameter_display.h"

#include <cstddef>

#include "effect/dsp/engine_state.h"
#include "effect/parameter_display_rules.h"
#include "parameters/parameter_index.h"

namespace tapestrine::effect {
namespace {

using dsp::kTapCount;

// Two-way names list the text for "off" (at or below 0.5, or 0) first.
constexpr const char* kOffOn[] = {"OFF", "ON"};
// Each two-entry list here is read through aboveHalf or nonZero. Those pick index 1 only for a
// value above 0.5 or a value other than 0, and index 0 otherwise. Swapping a pair's entries swaps
// what every parameter using it shows.
constexpr const char* kReverbModes[] = {"TAP", "OUT"};
constexpr const char* kReverbTypes[] = {"SPRING", "PLATE"};
constexpr const char* kTapPadModes[] = {"Tap", "Tempo"};
constexpr const char* kFeedbackPoints[] = {"Pre", "Post"};
constexpr const char* kLfoPhases[] = {"POS", "NEG"};
constexpr const char* kDrivePoints[] = {"POST", "PRE"};
constexpr const char* kTapLinks[] = {"NoLINK", "LINK"};
constexpr const char* kTapToFeedback[] = {"OFF", "ToFB"};
constexpr const char* kPanLinks[] = {"NoLink", "Link"};
constexpr const char* kReverbVariations[] = {"LEGACY", "REFINED"};

// timeModeName picks "Time" at or below 0.1 and "Sync" at or above 0.9. Anything between shows
// "Tempo": for example 0.5 shows "Tempo", and 0.95 shows "Sync".
constexpr const char* kTimeModes[] = {"Time", "Tempo", "Sync"};
// noteName indexes this list with dsp::noteRangeFor(v). nameAt clamps that position to 0..15, so a
// position past the end still shows "128T".
constexpr const char* kNotes[] = {"1",  "1T",  "2",  "2T",  "4",  "4T",  "8",   "8T",
                                  "16", "16T", "32", "32T", "64", "64T", "128", "128T"};
// ZoomDel 0..18: time ranges, one beat, one to eleven bars, and 18, the longest time range again.
constexpr const char* kZoomRanges[] = {"100 ms", "500 ms", "1000 ms", "2000 ms", "4000 ms", "8000 ms", "1 beat",
                                       "1 bar",  "2 bars", "3 bars",  "4 bars",  "5 bars",  "6 bars",  "7 bars",
                                       "8 bars", "9 bars", "10 bars", "11 bars", "8000 ms"};
// roundedChoice positions these ten entries by the parameter's own step count. With ten steps, v
// 0.5 gives floor(9 * 0.5 + 0.5) = 5, which is "Tap5".
constexpr const char* kFollowerSources[] = {"In",   "Tap1", "Tap2", "Tap3", "Tap4",
                                            "Tap5", "Tap6", "Tap7", "Tap8", "Out"};
constexpr const char* kLfoShapes[] = {"Sin", "Sqr", "Tri", "Saw", "Rnd"};
constexpr const char* kTapFilterTypes[] = {"LPF", "BPF", "HPF", "PEAK", "LSHB", "LSHC", "HSHB", "HSHC"};
// feedbackModeName reads working ModeFB 0..2. Exactly 0 shows "Tapestrine", 2 or more shows
// "MultiFB", and any other value, 0.5 for example, shows "MultiTap".
constexpr const char* kFeedbackModes[] = {"Tapestrine", "MultiTap", "MultiFB"};
constexpr const char* kFeedbackFilterTypes[] = {"SVFLP", "SVFBP", "SVFHP", "BiquadLP", "BiquadBP", "BiquadHP"};

// N is deduced from the array itself, so a list's count cannot drift from its entries when names
// are added or removed.
template <int32_t N>
constexpr NameList names(const char* const (&list)[N]) {
    return {list, N};
}

// One row formats `count` consecutive host indices, starting at `first`, all with one rule and one
// name list.
struct DisplayRow {
    int32_t first;
    int32_t count;
    DisplayRule rule;
    // Rules that show a number get the empty list, for which nameAt returns "".
    NameList names = {};
};

// Every host parameter appears in exactly one row.
constexpr DisplayRow kDisplayRows[] = {
    {kOnOff, 1, aboveHalf, names(kOffOn)},
    {kInputGain, 2, gainDecibels},  // Input, Output
    {kOutputMix, 1, balancePair},
    {kTimeTempoSync, 1, timeModeName, names(kTimeModes)},
    {kCurrentTempo, 1, tempoBpm},
    {kCurrentNote, 1, noteName, names(kNotes)},
    {kZoomDelay, 1, wholePart, names(kZoomRanges)},
    {kSyncMod, 1, emptyText},
    {kNumMod, 1, lfoNumerator},
    {kDenomMod, 1, lfoDenominator},
    {kFreqMod, 1, lfoRate},
    {kPhaseMod, 1, lfoPhaseDegrees},
    {kSourceMod, 1, roundedChoice, names(kFollowerSources)},
    {kSpeedMod, 1, followerSpeedMs},
    {kSynchroMod, 1, nonZero, names(kOffOn)},
    {kWaveMod, 1, roundedChoice, names(kLfoShapes)},
    {kActiveMod, 1, aboveHalf, names(kOffOn)},
    {kModeRev, 1, aboveHalf, names(kReverbModes)},
    {kTypeRev, 1, aboveHalf, names(kReverbTypes)},
    {kDampRev, 1, percentCapped},
    {kAmtRev, 1, balancePair},
    {kActiveRev, 1, aboveHalf, names(kOffOn)},
    {kTapTempoPad, 1, aboveHalf, names(kTapPadModes)},
    {kDelayTimeTap0, kTapCount, delayMs},
    {kAmtTap0, kTapCount, percentCapped},
    {kAmtPostTap0, kTapCount, aboveHalf, names(kFeedbackPoints)},
    {kGainTap0, kTapCount, gainDecibels},
    {kWidthTap0, kTapCount, widthPercent},
    {kPanTap0, kTapCount, balancePair},
    {kTypeFilter0, kTapCount, roundedChoice, names(kTapFilterTypes)},
    {kCutFilter0, kTapCount, cutoffHz},
    {kResoBandFilter0, kTapCount, percent},
    {kGainFilter0, kTapCount, filterGainDecibels},
    {kSourceFilter0, kTapCount, balancePair},
    {kDepthFilter0, kTapCount, bipolarDepth},
    {kPhaseFilter0, kTapCount, aboveHalf, names(kLfoPhases)},
    {kActiveFilter0, kTapCount, aboveHalf, names(kOffOn)},
    {kPrePostDrv0, kTapCount, aboveHalf, names(kDrivePoints)},
    {kSaturationDrv0, kTapCount, percent},
    {kActiveDrv0, kTapCount, aboveHalf, names(kOffOn)},
    {kDryWetRev0, kTapCount, balancePair},
    {kActiveRev0, kTapCount, aboveHalf, names(kOffOn)},
    {kOnOffTap0, kTapCount, aboveHalf, names(kOffOn)},
    {kLinkTap0, kTapCount, aboveHalf, names(kTapLinks)},
    {kModeFB, 1, feedbackModeName, names(kFeedbackModes)},
    {kTapToFB0, kTapCount, aboveHalf, names(kTapToFeedback)},
    {kSelectFB, 1, feedbackSourceTap},
    {kGainFB, 1, percent},
    {kPanRFB, 2, balancePair},  // PanFB_R, PanFB_L
    {kLinkPanFB, 1, nonZero, names(kPanLinks)},
    {kTypeFilterFB, 1, roundedChoice, names(kFeedbackFilterTypes)},
    {kCutFilterFB, 1, cutoffHz},
    {kResoBandFilterFB, 1, percent},
    {kSourceFilterFB, 1, balancePair},
    {kDepthFilterFB, 1, bipolarDepth},
    {kActiveFilterFB, 1, aboveHalf, names(kOffOn)},
    {kSaturationDrvFB, 1, percent},
    {kActiveDrvFB, 1, aboveHalf, names(kOffOn)},
    {kActiveFB, 1, aboveHalf, names(kOffOn)},
    {kVARiationRev, 1, aboveHalf, names(kReverbVariations)},
};

// The row of each host parameter, found once: hosts read every text many times a second.
constexpr uint8_t kNoRow = 0xff;
struct RowOfIndex {
    // One byte per host parameter, holding its row number in kDisplayRows, or kNoRow.
    uint8_t row[kNumParams];
};
// This runs at compile time, so a row reaching past kNumParams is an out-of-bounds write in
// constant evaluation and stops the build. Overlapping rows are not caught; the later row silently
// wins.
constexpr RowOfIndex rowsOfIndices() {
    RowOfIndex rows{};
    // Without this pass, an index left out of every row would read 0 and get kOnOff's rule instead
    // of an empty text.
    for (uint8_t& row : rows.row) row = kNoRow;
    for (size_t r = 0; r < sizeof kDisplayRows / sizeof kDisplayRows[0]; ++r) {
        // A per-tap row such as kDelayTimeTap0 with kTapCount fills kTapCount consecutive entries.
        // The index constants of each tap group must therefore be contiguous.
        for (int32_t k = kDisplayRows[r].first; k < kDisplayRows[r].first + kDisplayRows[r].count; ++k)
            rows.row[k] = static_cast<uint8_t>(r);
    }
    return rows;
}
constexpr RowOfIndex kRowOfIndex = rowsOfIndices();
// Row numbers must stay below 0xff so that none collides with kNoRow, and every row number fits
// the uint8_t slots.
static_assert(sizeof kDisplayRows / sizeof kDisplayRows[0] < kNoRow, "a row number fits a byte");

}  // namespace

void formatParameterDisplay(int32_t index, float value, const DisplayContext& context, char* text) noexcept {
    if (text == nullptr) return;
    // Cleared before any check, so every early return and every rule that writes nothing leaves an
    // empty string.
    text[0] = '\0';
    // The range test comes first because kRowOfIndex has exactly kNumParams entries.
    if (index < 0 || index >= kNumParams || kRowOfIndex.row[index] == kNoRow) return;
    const DisplayRow& row = kDisplayRows[kRowOfIndex.row[index]];
    // The index travels with the call so that roundedChoice and the LFO list rules can look up the
    // parameter's own step count.
    row.rule(DisplayCall{index, value, context, row.names, text});
}

}  // namespace tapestrine::effect
