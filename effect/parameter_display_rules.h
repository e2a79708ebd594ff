// The display rules behind formatParameterDisplay, one function per kind of text, and the row of
// the display table that a call came through. Internal to parameter_display*.cpp; same threads
// and guarantees as parameter_display.h.
//
//   parameter_display.cpp          the table: which rule (and which names) each parameter uses
//   parameter_display_names.cpp    texts picked from a list of names (switches, modes, notes, ...)
//   parameter_display_numbers.cpp  texts that show a number (levels, balances, times, ...)
#pragma once

#include <cstdint>

#include "effect/parameter_display.h"

namespace tapestrine::effect {

// A list of names; a rule picks one by position and never reads past `count`.
struct NameList {
    const char* const* names = nullptr;
    int32_t count = 0;
};

struct DisplayCall {
    int32_t index;
    float v;
    const DisplayContext& context;
    NameList names;  // the row's names, for the rules that pick one
    char* text;      // kParameterDisplayBytes bytes
};

using DisplayRule = void (*)(const DisplayCall& call) noexcept;

// The name at `position`, taken as the nearest existing entry when outside the list.
const char* nameAt(const NameList& list, int32_t position) noexcept;
// floor((steps - 1) v + 0.5) for a choice of `steps` entries, limited to 0..steps-1.
int32_t choicePosition(int32_t index, float v) noexcept;

// ---- Names (parameter_display_names.cpp) ----
void emptyText(const DisplayCall& call) noexcept;
void aboveHalf(const DisplayCall& call) noexcept;      // names[1] above 0.5, else names[0]
void nonZero(const DisplayCall& call) noexcept;        // names[1] for any value but 0, else names[0]
void roundedChoice(const DisplayCall& call) noexcept;  // names[choicePosition]
void wholePart(const DisplayCall& call) noexcept;      // names[trunc v]: ZoomDel's ranges
void timeModeName(const DisplayCall& call) noexcept;
void noteName(const DisplayCall& call) noexcept;
void feedbackModeName(const DisplayCall& call) noexcept;

// ---- Numbers (parameter_display_numbers.cpp) ----
void gainDecibels(const DisplayCall& call) noexcept;
void balancePair(const DisplayCall& call) noexcept;
void percentCapped(const DisplayCall& call) noexcept;
void percent(const DisplayCall& call) noexcept;
void bipolarDepth(const DisplayCall& call) noexcept;
void cutoffHz(const DisplayCall& call) noexcept;
void tempoBpm(const DisplayCall& call) noexcept;
void lfoRate(const DisplayCall& call) noexcept;
void lfoPhaseDegrees(const DisplayCall& call) noexcept;
void lfoNumerator(const DisplayCall& call) noexcept;
void lfoDenominator(const DisplayCall& call) noexcept;
void followerSpeedMs(const DisplayCall& call) noexcept;
void delayMs(const DisplayCall& call) noexcept;
void widthPercent(const DisplayCall& call) noexcept;
void filterGainDecibels(const DisplayCall& call) noexcept;
void feedbackSourceTap(const DisplayCall& call) noexcept;

}  // namespace tapestrine::effect
