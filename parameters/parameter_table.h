// The host parameter table: name, unit label, default and kind of each host parameter 0..215,
// expanded from parameter_list.h.
//
// Callers: the effect (getParameterName, getParameterLabel, setDefaultParameters, display texts,
// parameter application), the editor and tests. Any thread: the table is constant data and the
// functions only read it. Nothing here allocates. Every index is checked: outside 0..215 the
// functions answer an empty text, 0.0 or nullptr and never read outside the table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parameters/parameter_index.h"

// Buffer sizes that the host and the editor base hand over, terminating NUL included.
constexpr std::size_t kParameterNameBytes = 10;   // longest name "LinkPanFB"
constexpr std::size_t kParameterLabelBytes = 11;  // labels have at most 3 characters

enum class ParameterKind : uint8_t {
    Switch,         // on above 0.5
    SwitchNonZero,  // on for any value but 0.0
    Level,          // continuous 0..1
    Balance,        // continuous 0..1, shown as a pair of percentages that add up to 100
    Choice,         // one of `steps` entries
    Raw,            // whole values 0..steps-1, held unscaled inside the effect
};

struct ParameterInfo {
    const char* name;    // what the host shows
    const char* label;   // unit, "" when none
    float defaultValue;  // in the effect's own units (ZoomDel 0..18, ModeFB 0..2)
    ParameterKind kind;
    uint8_t steps;  // entries of a choice, whole values of a raw parameter, 2 for a switch, else 0
};

// The row of a host parameter; nullptr outside 0..215.
const ParameterInfo* parameterInfo(int32_t index) noexcept;

// Name of a host parameter into a buffer of kParameterNameBytes; "" outside 0..215.
void getParameterNameText(int32_t index, char* text) noexcept;
// Unit label into a buffer of kParameterLabelBytes; "" when the parameter has none or outside 0..215.
void getParameterLabelText(int32_t index, char* text) noexcept;
// Default value; 0.0 outside 0..215.
float parameterDefault(int32_t index) noexcept;
// Largest value of a host parameter in the effect's own units: steps - 1 for a raw parameter
// (ZoomDel 18, ModeFB 2), 1.0 for every other; 1.0 outside 0..215.
float parameterMaximum(int32_t index) noexcept;
// v limited to 0..parameterMaximum(index), as a host value or a stored value is taken. NaN stays NaN.
float clampToParameterRange(int32_t index, float v) noexcept;
// Writes the kNumParams defaults into values[0..215]: the values of factory program 0.
void fillDefaultValues(float* values) noexcept;

// One step of applying the defaults: the index and the value it is set to.
struct DefaultStep {
    int32_t index;
    float value;
};
// Applying the defaults touches every host parameter once and ActTap1 twice.
constexpr int kDefaultStepCount = kNumParams + 1;
// The order in which setDefaultParameters applies its values through setParameter: globals, then
// tap by tap (ActTap of each tap is first switched off), then ActTap1 back on, then the feedback
// section. Writes exactly kDefaultStepCount steps.
void fillDefaultSteps(DefaultStep (&steps)[kDefaultStepCount]) noexcept;
