// Values of the factory programs: every program holds the parameter defaults, which are exactly
// program 0 ("*init").
//
// Caller: fillFactoryPresets (host thread, during construction). No allocation.
#include "effect/parameter_table.h"
#include "factory/factory_programs.h"

namespace tapestrine {

void factoryProgramValues(int index, float* values) {
    if (index < 0 || index >= kFactoryProgramCount || !values) return;
    fillDefaultValues(values);
}

}  // namespace tapestrine
