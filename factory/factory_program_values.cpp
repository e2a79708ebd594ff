// Values of the factory programs: the parameter defaults (which are exactly program 0, "*init"),
// then the program's own changes from the generated table, each rounded to the nearest float.
//
// Caller: fillFactoryPresets (host thread, during construction). No allocation.
#include "parameters/parameter_table.h"
#include "factory/factory_program_table.h"
#include "factory/factory_programs.h"

namespace tapestrine {

void factoryProgramValues(int index, float* values) {
    if (index < 0 || index >= kFactoryProgramCount || !values) return;
    fillDefaultValues(values);
    const factory::FactoryProgramRow& row = factory::kFactoryRows[index];
    for (int32_t i = row.first; i < row.first + row.count; ++i) {
        const factory::FactoryChange& change = factory::kFactoryChanges[i];
        values[change.index] = static_cast<float>(change.value);
    }
}

}  // namespace tapestrine
