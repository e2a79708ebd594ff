// Rate changes completed at a block start (see prepared_lines.h).
#include "effect/dsp/prepared_lines.h"

#include <cstring>
#include <new>
#include <utility>

#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/lookup_tables.h"
#include "effect/dsp/reverb_coefficients.h"
#include "effect/dsp/reverb_setup.h"
#include "platform/os/aligned_memory.h"

namespace tapestrine::dsp {
namespace {

// Frees each delay line and reverb line the set holds, then the set itself; after a takeover these
// are the replaced lines that were swapped into it.
void freeSet(PreparedLines* set) noexcept {
    for (DelayLineFrame* line : set->delayLines) os::alignedFree(line);
    for (float* line : set->reverbLines) os::alignedFree(line);
    delete set;
}

// Pushes the set onto the retiredLines list without a lock. A failed compare_exchange_weak reloads
// the current head into set->nextRetired, so the loop only retries. The release order makes the
// swapped-in lines visible to releaseRetiredLines, whose exchange acquires.
void retire(EngineState& s, PreparedLines* set) noexcept {
    set->nextRetired = s.retiredLines.load(std::memory_order_relaxed);
    while (!s.retiredLines.compare_exchange_weak(set->nextRetired, set, std::memory_order_release,
                                                 std::memory_order_relaxed)) {}
}

void takeOverLines(EngineState& s, PreparedLines& set) noexcept {
    // If beginRateChange refuses, nothing is swapped; the set is still retired by the caller and
    // freed later with its own lines.
    if (!beginRateChange(s, set.rate)) return;
    // A swap rather than a copy, so the set now holds the old buffers for a host thread to free.
    for (int k = 0; k < kDelayLineCount; ++k) std::swap(s.delayBuffers[k], set.delayLines[k]);
    adoptReverbLines(s.reverb, set.reverbLines, set.rate);
    std::memcpy(s.svfCoefficientTable, set.svfCoefficientTable, sizeof s.svfCoefficientTable);
    std::memcpy(s.biquadTanTable, set.biquadTanTable, sizeof s.biquadTanTable);
    // A set-up and a damping value are requested anew for the current working values, since
    // adoptReverbLines leaves the network unplaced.
    requestReverbSetup(s.reverb, reverbAlgorithmFor(s.working[kTypeRev], s.working[kVARiationRev]));
    requestReverbDamping(s.reverb, s.working[kDampRev]);
    // If lines are missing after the swap, the status records missing buffers instead of marking
    // the effect ready.
    if (rateBuffersPresent(s)) {
        s.effectReady = 1;
    } else {
        s.effectStatus = kStatusBuffersMissing;
    }
}

}  // namespace

bool prepareRateChange(EngineState& s, float rate) noexcept {
    auto* set = new (std::nothrow) PreparedLines;
    if (!set) return false;
    set->rate = rate;
    if (isSupportedRate(rate)) {
        const auto delayBytes =
            static_cast<std::size_t>(ringFrames(bufferLengthForRate(rate))) * sizeof(DelayLineFrame);
        for (DelayLineFrame*& line : set->delayLines)
            line = static_cast<DelayLineFrame*>(os::alignedAllocZeroed(delayBytes));
        // Each reverb line is mask + 1 floats, the same size that lineBytes gives the stage for
        // this rate.
        const auto reverbBytes = (static_cast<std::size_t>(reverbLineMaskForRate(rate)) + 1) * sizeof(float);
        for (float*& line : set->reverbLines) line = static_cast<float*>(os::alignedAllocZeroed(reverbBytes));
        fillFilterTables(set->svfCoefficientTable, set->biquadTanTable, rate);
    }
    // The exchange hands each older set to exactly one thread: either a block start took it first,
    // or it is freed here.
    if (PreparedLines* older = s.preparedLines.exchange(set, std::memory_order_acq_rel)) freeSet(older);
    return true;
}

void dropPreparedLines(EngineState& s) noexcept {
    if (PreparedLines* set = s.preparedLines.exchange(nullptr, std::memory_order_acq_rel)) freeSet(set);
}

void completeWaitingLifecycle(EngineState& s, float speedEf) noexcept {
    // The slot is emptied by the exchange, so a set is taken over at most once.
    if (PreparedLines* set = s.preparedLines.exchange(nullptr, std::memory_order_acq_rel)) {
        takeOverLines(s, *set);
        // The set is retired, not freed, because this may run on the audio thread, which must not
        // free.
        retire(s, set);
    }
    // The exchange clears the flag, so a waiting resume runs only once.
    if (s.resumeWaiting.exchange(0, std::memory_order_acq_rel) != 0) {
        resumeEngine(s, speedEf);
        // What a resume withdraws: a reset request.
        s.muteRequest.store(0, std::memory_order_release);
        s.reinitPending.store(0, std::memory_order_release);
    }
}

void releaseRetiredLines(EngineState& s) noexcept {
    for (PreparedLines* set = s.retiredLines.exchange(nullptr, std::memory_order_acquire); set;) {
        // Next is read before freeSet deletes the set that holds it.
        PreparedLines* next = set->nextRetired;
        freeSet(set);
        set = next;
    }
}

}  // namespace tapestrine::dsp
