// The factory program table as data: for each of the 259 programs, the run of changes it makes to the
// parameter defaults (program 0). The rows live in factory_program_table.cpp, which
// tools/factory/make_factory_programs.py writes from its recipes.
//
// Read by factoryProgramValues (host thread, while the effect is constructed). Constant data; nothing
// allocates.
#pragma once

#include <cstdint>

#include "parameters/parameter_index.h"
#include "factory/factory_programs.h"

namespace tapestrine::factory {

// One changed value: a host parameter and its value in the effect's own units (ZoomDel 0..18,
// ModeFB 0..2), held in double precision and rounded to the nearest float when it is stored.
struct FactoryChange {
    ParameterIndex index;
    double value;
};

// A program's changes: kFactoryChanges[first] .. kFactoryChanges[first + count - 1].
struct FactoryProgramRow {
    int32_t first;
    int32_t count;
};

extern const FactoryChange kFactoryChanges[];
extern const FactoryProgramRow kFactoryRows[kFactoryProgramCount];

}  // namespace tapestrine::factory
