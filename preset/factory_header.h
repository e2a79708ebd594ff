// The bank as C header text: the macros kPresetsNames (every program name as a string) and
// kPresetsParams (per program its 216 values as float literals), with which a developer turns a
// bank into the factory program table.
//
// Callers: the editor base's exportFactoryHeader and the tests, on their own thread. Allocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "preset/preset_types.h"

namespace tapestrine {

// The header text of bank. parameterName(k) gives the name of parameter k, which is laid into a
// column of exactly 9 characters.
std::string factoryHeaderText(const PresetBank& bank, const std::function<std::string(int32_t)>& parameterName);

}  // namespace tapestrine
