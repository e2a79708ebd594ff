// The factory programs that the sanitizer builds play instead of the whole bank. The sanitizers
// look for memory, undefined-behaviour and thread faults, which the engine's paths decide, not the
// exact values: what chooses a path is which setting each switch, choice and whole-valued parameter
// holds, and whether a level is off, in between or full. The set holds every such setting that any
// program of the bank holds, for every parameter (each tap's own), in as few programs as a greedy
// pick finds: the program adding most unseen settings first, the lower index on a tie, so the set
// is the same in every run. Test code only; it allocates freely. Any one thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

#include "parameters/parameter_index.h"
#include "parameters/parameter_table.h"
#include "factory/factory_programs.h"
#include "tests/audio_thread/sanitizer_build.h"

namespace tapestrine::factory::testing {

// Which of the parameter's settings the value selects, as the effect reads it.
inline int settingOf(int32_t parameter, float v) {
    const ParameterInfo* info = parameterInfo(parameter);
    switch (info->kind) {
        case ParameterKind::Switch:
            return v > 0.5f ? 1 : 0;
        case ParameterKind::SwitchNonZero:
            return v != 0.0f ? 1 : 0;
        case ParameterKind::Choice: {
            const int last = info->steps - 1;
            return v > 0.0f ? std::min(last, static_cast<int>(static_cast<float>(last) * v + 0.5f)) : 0;
        }
        case ParameterKind::Raw:
            return static_cast<int>(std::lround(v));
        case ParameterKind::Level:
        case ParameterKind::Balance:
            return v <= 0.0f ? 0 : (v >= 1.0f ? 2 : 1);
    }
    return 0;
}

// Ascending program indices.
inline std::vector<int> representativePrograms() {
    using Setting = std::pair<int32_t, int>;
    std::vector<std::set<Setting>> held(kFactoryProgramCount);
    std::set<Setting> unseen;
    float values[kNumParams];
    for (int program = 0; program < kFactoryProgramCount; ++program) {
        factoryProgramValues(program, values);
        for (int32_t parameter = 0; parameter < kNumParams; ++parameter)
            held[size_t(program)].insert({parameter, settingOf(parameter, values[parameter])});
        unseen.insert(held[size_t(program)].begin(), held[size_t(program)].end());
    }
    std::vector<int> chosen;
    while (!unseen.empty()) {
        int best = 0;
        size_t bestNew = 0;
        for (int program = 0; program < kFactoryProgramCount; ++program) {
            size_t added = 0;
            for (const Setting& s : held[size_t(program)]) added += unseen.count(s);
            if (added > bestNew) {
                best = program;
                bestNew = added;
            }
        }
        chosen.push_back(best);
        for (const Setting& s : held[size_t(best)]) unseen.erase(s);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// The programs a test over the whole bank plays in this build, ascending: every one natively, the
// representative ones under a sanitizer (unoptimised and several times slower).
inline std::vector<int> programsForThisBuild() {
#ifdef TAPESTRINE_SANITIZED
    return representativePrograms();
#else
    std::vector<int> all(kFactoryProgramCount);
    std::iota(all.begin(), all.end(), 0);
    return all;
#endif
}

}  // namespace tapestrine::factory::testing
