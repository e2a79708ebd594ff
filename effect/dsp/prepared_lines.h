// A rate change that could not wait for the block in progress: the lines and filter tables for the
// new rate, prepared by the host thread that changes the rate, and taken over by the next block
// start in one swap of pointers. The lines they replace go back to a host thread, which frees them.
//
// A rate change (or a resume) holds the engine and waits a while for the running block to end
// (engine_hold.h). When that block runs on past the wait, the operation may not touch what the
// block uses; it prepares a PreparedLines instead and leaves it in EngineState::preparedLines, and a
// resume leaves EngineState::resumeWaiting. The next block start completes both, in the audio
// thread's turn at the rules, before it reads anything else; a later host operation that holds a
// quiet engine completes them itself. The last set left wins: an older one that no block has
// taken is freed by the thread that replaces it.
//
// prepareRateChange and releaseRetiredLines: host thread inside the engine gate (they allocate and
// free). completeWaitingLifecycle: the audio thread at a block start in its turn at the rules, or a
// host thread holding a quiet engine; noexcept, no allocation, no free, no system call (it copies
// the two filter tables, about 320 KB).
#pragma once

#include <atomic>

#include "effect/dsp/delay_lines.h"
#include "effect/dsp/engine_state.h"
#include "effect/dsp/reverb_state.h"
#include "effect/dsp/table_sizes.h"

namespace tapestrine::dsp {

struct PreparedLines {
    float rate = 0.0f;
    // None for a rate that is refused.
    DelayLineFrame* delayLines[kDelayLineCount] = {};
    float* reverbLines[kReverbLineCount] = {};
    float svfCoefficientTable[kFilterTableEntries] = {};
    float biquadTanTable[kFilterTableEntries] = {};
    // Taken-over sets waiting to be freed, as a list (the set then holds the replaced lines).
    PreparedLines* nextRetired = nullptr;
};

// Lines and tables for rate, left for the next block start; an older set left before is freed.
// False when not even the set itself could be allocated (lines that could not be allocated leave
// the effect without buffers once the set is taken over, as a rate change in place would).
bool prepareRateChange(EngineState& s, float rate) noexcept;

// A set left and not taken over, freed (a rate change or a release in place supersedes it).
void dropPreparedLines(EngineState& s) noexcept;

// Something waits for a block start (one relaxed load each; any thread).
inline bool lifecycleWaiting(const EngineState& s) noexcept {
    return s.preparedLines.load(std::memory_order_relaxed) != nullptr ||
           s.resumeWaiting.load(std::memory_order_relaxed) != 0;
}

// The waiting rate change (lines swapped in, the rate's values, the reverb set up afresh), then the
// waiting resume. speedEf: the working SpeedEF value, for the envelope follower.
void completeWaitingLifecycle(EngineState& s, float speedEf) noexcept;

// Frees the sets that block starts have taken over, with the lines they replaced.
void releaseRetiredLines(EngineState& s) noexcept;

}  // namespace tapestrine::dsp
