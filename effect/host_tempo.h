// The host's tempo and song position from its time info, as the effect reads them at block start
// (and the tempo in the Tempo rule). Any thread; allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "parameters/parameter_index.h"
#include "platform/vst/aeffect.h"

// False when the host gives no time info or no valid tempo. A tempo far outside any accepted range
// stays outside it as a float (converting a huge double to float would be undefined).
inline bool hostTempoFrom(const VstTimeInfo* info, float& bpm) noexcept {
    constexpr double kTempoSanityLimit = 1.0e6;
    if (!info || (info->flags & kVstTempoValid) == 0) return false;
    bpm = static_cast<float>(std::clamp(info->tempo, -kTempoSanityLimit, kTempoSanityLimit));
    return true;
}

// False when the host gives no time info or no valid song position. The position is passed on as
// given; the LFO's bar synchronisation refuses one that is not finite or beyond float range.
inline bool hostSongPositionFrom(const VstTimeInfo* info, double& ppq) noexcept {
    if (!info || (info->flags & kVstPpqPosValid) == 0) return false;
    ppq = info->ppqPos;
    return true;
}

namespace tapestrine::effect {

// The host's tempo as a thread asked it before it became the engine's owner, for the timing rules
// it runs as the owner (they never call the host themselves).
struct HostTempoAnswer {
    enum class Asked : uint8_t {
        kNo,       // nobody asked: the owner holds a lock of ours and may not ask now
        kRefused,  // the thread was already inside a question to the host (a host that changes a
                   // parameter from inside its answer): not asked again
        kYes,
    };
    Asked asked = Asked::kNo;
    bool reported = false;  // the host reported a tempo with the tempo flag
    float bpm = 0.0f;

    static HostTempoAnswer from(const VstTimeInfo* info) noexcept {
        HostTempoAnswer answer;
        answer.asked = Asked::kYes;
        answer.reported = hostTempoFrom(info, answer.bpm);
        return answer;
    }
};

// The parameters whose rules read the host's tempo: TimeMode (switching to Sync takes it over) and
// Tempo (in Sync the tempo in use is the host's).
constexpr int32_t kRulesReadingHostTempo[] = {kTimeTempoSync, kCurrentTempo};

// index's place in kRulesReadingHostTempo; -1 when its rule does not read the host's tempo.
constexpr int hostTempoRuleSlot(int32_t index) noexcept {
    for (int slot = 0; slot < int(std::size(kRulesReadingHostTempo)); ++slot) {
        if (kRulesReadingHostTempo[slot] == index) return slot;
    }
    return -1;
}

inline bool ruleReadsHostTempo(int32_t index) noexcept {
    return hostTempoRuleSlot(index) >= 0;
}

}  // namespace tapestrine::effect
