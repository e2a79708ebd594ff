// The host's tempo from its time info, as the effect reads it at block start and in the Tempo rule.
// Any thread; allocates nothing.
#pragma once

#include <algorithm>

#include "platform/vst/aeffect.h"

// False when the host gives no time info or no valid tempo. A tempo far outside any accepted range
// stays outside it as a float (converting a huge double to float would be undefined).
inline bool hostTempoFrom(const VstTimeInfo* info, float& bpm) noexcept {
    constexpr double kTempoSanityLimit = 1.0e6;
    if (!info || (info->flags & kVstTempoValid) == 0) return false;
    bpm = static_cast<float>(std::clamp(info->tempo, -kTempoSanityLimit, kTempoSanityLimit));
    return true;
}
