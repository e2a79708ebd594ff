// Hover hints of the effect editor's controls.
//
// Caller: the editor base's idle, on the host's GUI thread, for the tag under the mouse. Reads only
// constant tables; no allocation, no state.
#include "effect/parameter_hints.h"

#include <cstdio>
#include <cstring>

#include "effect/parameter_index.h"
#include "effect/parameter_text.h"

namespace {

struct TagRange {
    int16_t first = 1, last = 0;  // an unused slot is an empty range
};

// A text and the tags that show it: a host parameter shares its text with the editor's graph-bar
// alias and stepper tags of the same kind.
struct HintRow {
    TagRange tags[3];
    const char* text;
};

const HintRow kHintRows[] = {
    {{{0, 0}}, "Bypasses the audio processesing"},
    {{{1, 1}}, "Sets the input level"},
    {{{2, 2}}, "Sets the output level"},
    {{{3, 3}}, "Sets the proportion of Dry (unaffected) to Wet (processed) signal in the final output"},
    {{{4, 4}},
     "Sets the Timing mode of the plug-in between TIME, NOTE and SYNC (plug-in tempo synchronized to host tempo)"},
    {{{5, 5}}, "Sets the master tempo of plugi-in used in NOTE mode"},
    {{{6, 6}}, "Selects the musical note value to quantize the delays"},
    {{{7, 7}, {307, 308}}, "Sets the range of the delay slider in each Tap"},
    {{{8, 8}}, "-----"},
    {{{9, 9}}, "Adjusts the LFO frequency quantized to the musical notes related to numerator value"},
    {{{10, 10}}, "Adjusts the LFO frequency quantized to the musical notes related to denominator value"},
    {{{11, 11}}, "Adjusts the LFO frequency"},
    {{{12, 12}}, "Sets the phase offset (-90 and +90 degrees) between two LFO signals"},
    {{{13, 13}}, "Sets the Envelope Follower input signal source"},
    {{{14, 14}}, "Adjusts the Envelope Follower attack/release time"},
    {{{15, 15}},
     "Sets the LFO phase synchronization to the start of each bar if the host application can send song position "
     "information"},
    {{{16, 16}},
     "Selects between the five LFO waveform types: sine wave, square wave, triangle wave, sawtooth wave, and a random "
     "waveform"},
    {{{17, 17}}, "Sets the Modulation module enabled or disabled"},
    {{{18, 18}}, "Sets the Reverb module mode. The reverb can operate in either TAP or OUTPUT mode."},
    {{{19, 19}}, "Sets the Reverb module type between PLATE and SPRING"},
    {{{20, 20}}, "Controls how quickly the reverb reflections dampen (reverb time)"},
    {{{21, 21}}, "Adjusts the proportion of dry to wet (reverberated) signal"},
    {{{22, 22}}, "Sets the Reverb module enabled or disabled"},
    {{{23, 23}}, "Sets the Tappad mode between taping the delay time of Taps and the master tempo for the plugin"},
    {{{24, 31}, {313, 328}}, "Adjusts the Delay Time in millisecond in TIME mode, or the Delay Note in NOTE mode"},
    {{{32, 39}, {227, 234}}, "Sets the feedback amount of the Tab"},
    {{{40, 47}},
     "In TAPESTRINE mode, determines if the Tap will feed back before the processing section, or after the processing "
     "section"},
    {{{48, 55}, {219, 226}}, "Adjusts input signal gain for the Tap"},
    {{{56, 63}, {235, 242}}, "Sets the width of the stereo field of the Tap"},
    {{{64, 71}, {243, 250}}, "Adjusts the balance between the right stereo image and left stereo image"},
    {{{72, 79}}, "Selects the filter type for the Tap"},
    {{{80, 87}, {251, 258}}, "Adjusts the cutoff frequency for the filter of the Tap"},
    {{{88, 95}, {259, 266}}, "Adjusts the filter resonance of the Tap"},
    {{{96, 103}, {267, 274}}, "Adjusts the filter gain of the Tap while the Shelving, BP or PEAK filters is selected"},
    {{{104, 111}, {209, 209}, {275, 282}},
     "Adjust the mix of the two modulation sources (the LFO and the Envelope Filter) of the filter cutoff"},
    {{{112, 119}, {210, 210}, {283, 290}}, "Adjust the depth of the filter cutoff modulation"},
    {{{120, 127}}, "Sets the modulation LFO signal on ther second phase depending on the LFO phase setup"},
    {{{128, 135}}, "Activates or deactivates the filter module for the Tap"},
    {{{136, 143}},
     "Determines if the DRIVE module will process the Tap before the FILTER module, or after the FILTER module"},
    {{{144, 151}, {291, 298}}, "Adjuststhe depth of the DRIVE for the Tap"},
    {{{152, 159}}, "Activates or deactivates the drive (saturation) module for the Tap"},
    {{{160, 167}, {299, 306}}, "Adjusts the send value to the reverb for the Tap"},
    {{{168, 175}}, "Sets the send tap signal to the reverb enabled or disabled"},
    {{{176, 183}}, "Sets the Tap enabled or disabled"},
    {{{184, 191}}, "Allows to link the parameter controls of two or more Taps together"},
    {{{192, 192}}, "Sets the Master Feedback module modes: TAPESTRINE, MULTITAP or MULTIFB"},
    {{{193, 200}},
     "In TAPESTRNE mode, turns on feedback for the Tap. In MULTITAP mode, determines which Tap is sent to the Master "
     "Feedback module"},
    {{{201, 201}}, "Select the Tap that will be the source for the Master Feedback processing"},
    {{{202, 202}}, "Adjusts the level of the feedback"},
    {{{203, 203}}, "Sets the panorama for the right channel signal of the Master Feedback"},
    {{{204, 204}}, "Sets the panorama for the left channel signal of the Master Feedback"},
    {{{205, 205}}, "Sets the panorama knobs linked"},
    {{{206, 206}}, "Selects the filter type for the Feedback module"},
    {{{207, 207}}, "Adjusts the cutoff frequency for the filter of the Feedback module"},
    {{{208, 208}}, "Adjusts the filter resonance of the Feedback module"},
    {{{211, 211}}, "Activates or deactivates the filter module for the Feedback module"},
    {{{212, 212}}, "Adjuststhe depth of the DRIVE for the Master Feedback processing"},
    {{{213, 213}}, "Activates or deactivates the drive (saturation) module for the Master Feedback processing"},
    {{{214, 214}}, "Sets the Master Feedback module enabled or disabled"},
    {{{215, 215}}, "Sets the Reverb variation to the classic VEK 417 Tapestrine style, or the new style"},
    {{{217, 217}},
     "The timing between clicks on the Tappad button sets each one of the tap delay time or the master plug-in tempo "
     "depending on the Tappad mode setting"},
    {{{329, 329}}, "Sets the meters operate mode between INPUT, OUTPUT or COMPARATIVE modes"},
    {{{330, 332}}, "Select the plug-in tap prameters to setup or view"},
    {{{333, 333}}, "MIDI Learn - click to link a plug-in control to a MIDI controller"},
    {{{334, 334}}, "MIDI Reset - click to unlink a plug-in control from a MIDI controller"},
    {{{335, 335}}, "Click to load MIDI settings from a file"},
    {{{336, 336}}, "Click to save MIDI settings to a file"},
    {{{337, 337}}, "Switch to the graphical view of the plug-in tap prameters"},
    {{{338, 338}},
     "PANIC button, instantly sets the Master Feedback GAIN and all AMT values to 0, and turns off any activated FB "
     "buttons"},
    {{{kVEK417, kVEK417}}, "Shows the product name and version of VEK 417 Tapestrine"},
};

// The highest tag whose hint the effect answers from its own tables; higher tags belong to the
// preset row, whose hints the preset system gives.
constexpr int32_t kLastHintTag = kAllParams;

const char* findHintText(int32_t tag) noexcept {
    for (const HintRow& row : kHintRows)
        for (const TagRange& r : row.tags)
            if (tag >= r.first && tag <= r.last) return row.text;
    return nullptr;
}

}  // namespace

void getParameterHint(int32_t tag, char* text) noexcept {
    if (text == nullptr) return;
    // The whole buffer is cleared first, so the caller never sees stale bytes behind the text.
    std::memset(text, 0, kParameterHintBytes);
    if (tag < 0 || tag > kLastHintTag) return;
    if (const char* hint = findHintText(tag)) {
        copyTextBounded(text, kParameterHintBytes, hint);
        return;
    }
    // Tags without a text of their own name themselves, so a missing hint is easy to spot.
    std::snprintf(text, kParameterHintBytes, "index param[%d] = %s", int(tag), parameterIndexName(tag));
}
