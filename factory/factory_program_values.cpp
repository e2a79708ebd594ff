// Values of the factory programs. Every program starts from the parameter defaults, which are
// exactly program 0 ("*init"); the programs that differ from it are not tabled yet, so they hold
// program 0's values until their rows are added.
//
// Caller: fillFactoryPresets (host thread, during construction). No allocation.
#include "effect/parameter_table.h"
#include "factory/factory_programs.h"

static_assert(kFactoryValueCount == kNumParams, "one value per host parameter");

void factoryProgramValues(int index, float* values) {
    if (index < 0 || index >= kFactoryProgramCount || !values) return;
    fillDefaultValues(values);
}
