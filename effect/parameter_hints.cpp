// Hover hints of the effect editor's controls.
//
// Caller: the editor base's idle, on the host's GUI thread, for the tag under the mouse. Reads only
// constant tables; no allocation, no state.
#include "effect/parameter_hints.h"

#include <cstdio>
#include <cstring>

#include "parameters/parameter_index.h"
#include "parameters/parameter_text.h"

namespace {

// An inclusive range of editor tags, first..last.
struct TagRange {
    // With first 1 and last 0, no tag can be both at least 1 and at most 0, so a defaulted slot
    // matches nothing. Rows that list fewer than three ranges leave their other slots this way.
    int16_t first = 1, last = 0;  // an unused slot is an empty range
};

// A text and the tags that show it: a host parameter shares its text with the editor's graph-bar
// alias and stepper tags of the same kind.
struct HintRow {
    // A row covers up to three ranges, and each covers every tag between its ends. For example,
    // kZoomDelayPlus..kZoomDelayMinus matches any tag numbered between those two. If the constants
    // were reordered so that last fell below first, that range would silently match nothing.
    TagRange tags[3];
    // Points to a string literal with static storage; getParameterHint copies it out and never
    // hands back the pointer itself.
    const char* text;
};

// Table order matters: findHintText returns the first row whose range holds the tag. A tag covered
// by two rows therefore shows the earlier row's text. A tag covered by none falls through to the
// generated "index param" text. kSourceFilterFB and kDepthFilterFB are answered by the per-tap
// source and depth rows through their second range.
const HintRow kHintRows[] = {
    {{{kOnOff, kOnOff}}, "Bypasses the audio processesing"},
    {{{kInputGain, kInputGain}}, "Sets the input level"},
    {{{kOutputGain, kOutputGain}}, "Sets the output level"},
    {{{kOutputMix, kOutputMix}},
     "Sets the proportion of Dry (unaffected) to Wet (processed) signal in the final output"},
    {{{kTimeTempoSync, kTimeTempoSync}},
     "Sets the Timing mode of the plug-in between TIME, NOTE and SYNC (plug-in tempo synchronized to host tempo)"},
    {{{kCurrentTempo, kCurrentTempo}}, "Sets the master tempo of plugi-in used in NOTE mode"},
    {{{kCurrentNote, kCurrentNote}}, "Selects the musical note value to quantize the delays"},
    {{{kZoomDelay, kZoomDelay}, {kZoomDelayPlus, kZoomDelayMinus}}, "Sets the range of the delay slider in each Tap"},
    {{{kSyncMod, kSyncMod}}, "-----"},
    {{{kNumMod, kNumMod}}, "Adjusts the LFO frequency quantized to the musical notes related to numerator value"},
    {{{kDenomMod, kDenomMod}}, "Adjusts the LFO frequency quantized to the musical notes related to denominator value"},
    {{{kFreqMod, kFreqMod}}, "Adjusts the LFO frequency"},
    {{{kPhaseMod, kPhaseMod}}, "Sets the phase offset (-90 and +90 degrees) between two LFO signals"},
    {{{kSourceMod, kSourceMod}}, "Sets the Envelope Follower input signal source"},
    {{{kSpeedMod, kSpeedMod}}, "Adjusts the Envelope Follower attack/release time"},
    {{{kSynchroMod, kSynchroMod}},
     "Sets the LFO phase synchronization to the start of each bar if the host application can send song position "
     "information"},
    {{{kWaveMod, kWaveMod}},
     "Selects between the five LFO waveform types: sine wave, square wave, triangle wave, sawtooth wave, and a random "
     "waveform"},
    {{{kActiveMod, kActiveMod}}, "Sets the Modulation module enabled or disabled"},
    {{{kModeRev, kModeRev}}, "Sets the Reverb module mode. The reverb can operate in either TAP or OUTPUT mode."},
    {{{kTypeRev, kTypeRev}}, "Sets the Reverb module type between PLATE and SPRING"},
    {{{kDampRev, kDampRev}}, "Controls how quickly the reverb reflections dampen (reverb time)"},
    {{{kAmtRev, kAmtRev}}, "Adjusts the proportion of dry to wet (reverberated) signal"},
    {{{kActiveRev, kActiveRev}}, "Sets the Reverb module enabled or disabled"},
    {{{kTapTempoPad, kTapTempoPad}},
     "Sets the Tappad mode between taping the delay time of Taps and the master tempo for the plugin"},
    {{{kDelayTimeTap0, kDelayTimeTap7}, {kDelayTimeTap0Down, kDelayTimeTap7Up}},
     "Adjusts the Delay Time in millisecond in TIME mode, or the Delay Note in NOTE mode"},
    {{{kAmtTap0, kAmtTap7}, {kAmtTap0Display, kAmtTap7Display}}, "Sets the feedback amount of the Tab"},
    {{{kAmtPostTap0, kAmtPostTap7}},
     "In TAPESTRINE mode, determines if the Tap will feed back before the processing section, or after the processing "
     "section"},
    {{{kGainTap0, kGainTap7}, {kGainTap0Display, kGainTap7Display}}, "Adjusts input signal gain for the Tap"},
    {{{kWidthTap0, kWidthTap7}, {kWidthTap0Display, kWidthTap7Display}},
     "Sets the width of the stereo field of the Tap"},
    {{{kPanTap0, kPanTap7}, {kPanTap0Display, kPanTap7Display}},
     "Adjusts the balance between the right stereo image and left stereo image"},
    {{{kTypeFilter0, kTypeFilter7}}, "Selects the filter type for the Tap"},
    {{{kCutFilter0, kCutFilter7}, {kCutFilter0Display, kCutFilter7Display}},
     "Adjusts the cutoff frequency for the filter of the Tap"},
    {{{kResoBandFilter0, kResoBandFilter7}, {kResoBandFilter0Display, kResoBandFilter7Display}},
     "Adjusts the filter resonance of the Tap"},
    {{{kGainFilter0, kGainFilter7}, {kGainFilter0Display, kGainFilter7Display}},
     "Adjusts the filter gain of the Tap while the Shelving, BP or PEAK filters is selected"},
    {{{kSourceFilter0, kSourceFilter7},
      {kSourceFilterFB, kSourceFilterFB},
      {kSourceFilter0Display, kSourceFilter7Display}},
     "Adjust the mix of the two modulation sources (the LFO and the Envelope Filter) of the filter cutoff"},
    {{{kDepthFilter0, kDepthFilter7}, {kDepthFilterFB, kDepthFilterFB}, {kDepthFilter0Display, kDepthFilter7Display}},
     "Adjust the depth of the filter cutoff modulation"},
    {{{kPhaseFilter0, kPhaseFilter7}},
     "Sets the modulation LFO signal on ther second phase depending on the LFO phase setup"},
    {{{kActiveFilter0, kActiveFilter7}}, "Activates or deactivates the filter module for the Tap"},
    {{{kPrePostDrv0, kPrePostDrv7}},
     "Determines if the DRIVE module will process the Tap before the FILTER module, or after the FILTER module"},
    {{{kSaturationDrv0, kSaturationDrv7}, {kSaturationDrv0Display, kSaturationDrv7Display}},
     "Adjuststhe depth of the DRIVE for the Tap"},
    {{{kActiveDrv0, kActiveDrv7}}, "Activates or deactivates the drive (saturation) module for the Tap"},
    {{{kDryWetRev0, kDryWetRev7}, {kDryWetRev0Display, kDryWetRev7Display}},
     "Adjusts the send value to the reverb for the Tap"},
    {{{kActiveRev0, kActiveRev7}}, "Sets the send tap signal to the reverb enabled or disabled"},
    {{{kOnOffTap0, kOnOffTap7}}, "Sets the Tap enabled or disabled"},
    {{{kLinkTap0, kLinkTap7}}, "Allows to link the parameter controls of two or more Taps together"},
    {{{kModeFB, kModeFB}}, "Sets the Master Feedback module modes: TAPESTRINE, MULTITAP or MULTIFB"},
    {{{kTapToFB0, kTapToFB7}},
     "In TAPESTRNE mode, turns on feedback for the Tap. In MULTITAP mode, determines which Tap is sent to the Master "
     "Feedback module"},
    {{{kSelectFB, kSelectFB}}, "Select the Tap that will be the source for the Master Feedback processing"},
    {{{kGainFB, kGainFB}}, "Adjusts the level of the feedback"},
    {{{kPanRFB, kPanRFB}}, "Sets the panorama for the right channel signal of the Master Feedback"},
    {{{kPanLFB, kPanLFB}}, "Sets the panorama for the left channel signal of the Master Feedback"},
    {{{kLinkPanFB, kLinkPanFB}}, "Sets the panorama knobs linked"},
    {{{kTypeFilterFB, kTypeFilterFB}}, "Selects the filter type for the Feedback module"},
    {{{kCutFilterFB, kCutFilterFB}}, "Adjusts the cutoff frequency for the filter of the Feedback module"},
    {{{kResoBandFilterFB, kResoBandFilterFB}}, "Adjusts the filter resonance of the Feedback module"},
    {{{kActiveFilterFB, kActiveFilterFB}}, "Activates or deactivates the filter module for the Feedback module"},
    {{{kSaturationDrvFB, kSaturationDrvFB}}, "Adjuststhe depth of the DRIVE for the Master Feedback processing"},
    {{{kActiveDrvFB, kActiveDrvFB}},
     "Activates or deactivates the drive (saturation) module for the Master Feedback processing"},
    {{{kActiveFB, kActiveFB}}, "Sets the Master Feedback module enabled or disabled"},
    {{{kVARiationRev, kVARiationRev}},
     "Sets the Reverb variation to the classic VEK 417 Tapestrine style, or the new style"},
    {{{kTapPad, kTapPad}},
     "The timing between clicks on the Tappad button sets each one of the tap delay time or the master plug-in tempo "
     "depending on the Tappad mode setting"},
    {{{kMeterMode, kMeterMode}}, "Sets the meters operate mode between INPUT, OUTPUT or COMPARATIVE modes"},
    {{{kLCD_Left, kLCDSelectEdit}}, "Select the plug-in tap prameters to setup or view"},
    {{{kMIDILearnVEK417, kMIDILearnVEK417}}, "MIDI Learn - click to link a plug-in control to a MIDI controller"},
    {{{kMIDIResetVEK417, kMIDIResetVEK417}}, "MIDI Reset - click to unlink a plug-in control from a MIDI controller"},
    {{{kMIDILoadVEK417, kMIDILoadVEK417}}, "Click to load MIDI settings from a file"},
    {{{kMIDISaveVEK417, kMIDISaveVEK417}}, "Click to save MIDI settings to a file"},
    {{{kGraphDelay, kGraphDelay}}, "Switch to the graphical view of the plug-in tap prameters"},
    {{{kPanic, kPanic}},
     "PANIC button, instantly sets the Master Feedback GAIN and all AMT values to 0, and turns off any activated FB "
     "buttons"},
    {{{kVEK417, kVEK417}}, "Shows the product name and version of VEK 417 Tapestrine"},
};

// The highest tag whose hint the effect answers from its own tables; higher tags belong to the
// preset row, whose hints the preset system gives.
constexpr int32_t kLastHintTag = kAllParams;

// Scans every row and every one of its three ranges in table order, stopping at the first match.
// The table is small and the call comes once per idle tick for one tag, so a linear search is
// enough.
const char* findHintText(int32_t tag) noexcept {
    for (const HintRow& row : kHintRows)
        for (const TagRange& r : row.tags)
            if (tag >= r.first && tag <= r.last) return row.text;
    // nullptr means no row covers the tag, and the caller then writes the generated fallback text.
    return nullptr;
}

}  // namespace

// Fills a buffer of kParameterHintBytes bytes for one tag. The outcome is either empty, a table
// hint, or "index param[tag] = name". For example, a negative tag or kAllParams + 1 gives an empty
// buffer, while kAllParams itself is still looked up.
void getParameterHint(int32_t tag, char* text) noexcept {
    // A null buffer returns before anything is written, including the clearing memset below.
    if (text == nullptr) return;
    // The whole buffer is cleared first, so the caller never sees stale bytes behind the text.
    std::memset(text, 0, kParameterHintBytes);
    // The range test runs before the table scan. Tags outside 0..kLastHintTag keep the all-zero
    // buffer, which reads as an empty string, and never reach parameterIndexName.
    if (tag < 0 || tag > kLastHintTag) return;
    if (const char* hint = findHintText(tag)) {
        // The copy is given kParameterHintBytes as its limit, so a hint longer than the buffer
        // does not overrun it. Returning here keeps the fallback snprintf from overwriting the
        // hint.
        copyTextBounded(text, kParameterHintBytes, hint);
        return;
    }
    // Tags without a text of their own name themselves, so a missing hint is easy to spot.
    std::snprintf(text, kParameterHintBytes, "index param[%d] = %s", int(tag), parameterIndexName(tag));
}
