// The block frame (see block_frame.h).
#include "effect/dsp/block_frame.h"

#include "effect/dsp/block_bypass.h"
#include "effect/dsp/block_start.h"
#include "effect/dsp/block_taps.h"
#include "effect/dsp/engine_buffers.h"
#include "platform/os/fpu.h"

namespace tapestrine::dsp {

bool blockBypassed(const EngineState& s, bool applyingPreset) noexcept {
    return s.powerOn == 0.0f || s.effectReady.load(std::memory_order_relaxed) == 0 ||
           s.sampleRateValid.load(std::memory_order_relaxed) == 0 ||
           s.muteRequest.load(std::memory_order_acquire) != 0 || applyingPreset || !delayLinesPresent(s);
}

void runBlock(EngineState& s, const BlockIo& io, TapGroups groups, BlockHooks& hooks) noexcept {
    s.processingStarted.store(1, std::memory_order_relaxed);
    s.processingBusy.store(1, std::memory_order_relaxed);
    if (!hooks.applyingPreset()) {
        takeOverHostTempo(s, hooks);
        fitNoteDelays(s, hooks);
    }
    placeReadPositions(s);
    {
        const os::ScopedMxcsrBits floatMode(s.mxcsrMask);
        if (blockBypassed(s, hooks.applyingPreset())) {
            // requestReset raises reinitPending before muteRequest (release); the acquire load of
            // muteRequest above makes a seen mute come with its reinit.
            if (s.reinitPending.load(std::memory_order_relaxed) != 0) {
                hooks.reinitialise();
                s.reinitPending.store(0, std::memory_order_relaxed);
            }
            s.muteRequest.store(0, std::memory_order_relaxed);
            processBypassedSamples(s, io);
        } else if (groups == TapGroups::Eight) {
            processTapSamples<2>(s, io);
        } else {
            processTapSamples<1>(s, io);
        }
        s.processingBusy.store(0, std::memory_order_relaxed);
    }
}

}  // namespace tapestrine::dsp
