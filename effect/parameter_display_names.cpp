// Display rules whose text is one name of a list: switches and two-way choices, the rounded
// choices (filter kinds, LFO shapes, envelope sources), ZoomDel's ranges, TimeMode, the Note
// values and the feedback mode. See parameter_display_rules.h.
#include "effect/dsp/tempo.h"
#include "effect/parameter_display_rules.h"
#include "parameters/parameter_table.h"

namespace tapestrine::effect {

const char* nameAt(const NameList& list, int32_t position) noexcept {
    if (list.count <= 0) return "";
    if (position < 0) position = 0;
    if (position >= list.count) position = list.count - 1;
    return list.names[position];
}

int32_t choicePosition(int32_t index, float v) noexcept {
    const ParameterInfo* info = parameterInfo(index);
    const int32_t steps = info ? info->steps : 0;
    if (steps <= 1 || !(v > 0.0f)) return 0;
    // The integer part of a non-negative single-precision value, limited before the conversion.
    const float position = static_cast<float>(steps - 1) * v + 0.5f;
    return position >= static_cast<float>(steps - 1) ? steps - 1 : static_cast<int32_t>(position);
}

void emptyText(const DisplayCall& call) noexcept {
    call.text[0] = '\0';
}

void aboveHalf(const DisplayCall& call) noexcept {
    DisplayText(call.text).put(nameAt(call.names, call.v > 0.5f ? 1 : 0));
}

void nonZero(const DisplayCall& call) noexcept {
    DisplayText(call.text).put(nameAt(call.names, call.v != 0.0f ? 1 : 0));
}

void roundedChoice(const DisplayCall& call) noexcept {
    DisplayText(call.text).put(nameAt(call.names, choicePosition(call.index, call.v)));
}

void wholePart(const DisplayCall& call) noexcept {
    // Limited to the list before the conversion, so no value (NaN included) converts out of range.
    const float last = static_cast<float>(call.names.count - 1);
    const int32_t position = call.v >= last ? call.names.count - 1 : (call.v > 0.0f ? static_cast<int32_t>(call.v) : 0);
    DisplayText(call.text).put(nameAt(call.names, position));
}

void timeModeName(const DisplayCall& call) noexcept {
    const double v = call.v;
    DisplayText(call.text).put(nameAt(call.names, v <= 0.1 ? 0 : (v >= 0.9 ? 2 : 1)));
}

void noteName(const DisplayCall& call) noexcept {
    DisplayText(call.text).put(nameAt(call.names, dsp::noteRangeFor(call.v)));
}

void feedbackModeName(const DisplayCall& call) noexcept {
    DisplayText(call.text).put(nameAt(call.names, call.v == 0.0f ? 0 : (call.v >= 2.0f ? 2 : 1)));
}

}  // namespace tapestrine::effect
