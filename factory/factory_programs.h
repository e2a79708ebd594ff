// The factory programs: the 259 programs every bank starts with, in bank order.
//
// Caller: the preset system's fillFactoryPresets while the effect is constructed (host thread).
// Constant data; nothing allocates. Indexes outside 0..258 give an empty name and no values.
#pragma once

#include "parameters/parameter_index.h"

namespace tapestrine {

constexpr int kFactoryProgramCount = 259;

// The name as the table holds it (3 to 24 characters); the bank stores at most 23 of them.
const char* factoryProgramName(int index);

// Writes the program's kNumParams values, in the effect's own units, into values[0..kNumParams - 1].
void factoryProgramValues(int index, float* values);

}  // namespace tapestrine
