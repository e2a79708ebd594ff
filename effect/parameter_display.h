// The display text of every host parameter: what a host shows in its generic editor and its
// automation lanes ("-12.0", "50<>50", "LPF", "16T", "4000", "Tap 8", ...).
//
// formatParameterDisplay is a pure function of the parameter, the value and a few engine facts,
// so that it runs and is tested without an effect object; VEK417::getParameterDisplay chooses the
// value (the working value, or a DisplayProbe's) and fills the context. Any thread; reads only its
// arguments and constant tables; no allocation, noexcept.
#pragma once

#include <cstdint>

#include "effect/display_text.h"

namespace tapestrine::effect {

// What the texts read besides the value itself.
struct DisplayContext {
    int32_t bufferLength;          // samples of each delay line (DelayT texts)
    float sampleRate;              // the rate those samples are at
    float feedbackMode;            // working ModeFB: 0 TAPESTRINE, 1 MULTITAP, 2 MULTIFB (SelectFB text)
    const float* lfoNumerators;    // NumMod's entries, as many as NumMod has choices
    const float* lfoDenominators;  // DenomMod's entries, as many as DenomMod has choices
};

// Writes the text of host parameter `index` for `value` into text (kParameterDisplayBytes bytes).
// value is in the effect's working scale (ZoomDel 0..18, ModeFB 0..2, everything else 0..1),
// except for WidthT1-8, whose text is formed from the tap's side gain (-2..2) instead. Values
// outside those ranges pick the nearest entry of a list and never read outside it. Index 8
// ("-----", a switch the host is not meant to show) and any index outside 0..215 give an empty text.
void formatParameterDisplay(int32_t index, float value, const DisplayContext& context, char* text) noexcept;

}  // namespace tapestrine::effect
