// The block frame (see block_frame.h).
#include "effect/dsp/block_frame.h"

#include "effect/dsp/block_bypass.h"
#include "effect/dsp/block_start.h"
#include "effect/dsp/block_taps.h"
#include "effect/dsp/engine_buffers.h"
#include "effect/dsp/engine_hold.h"
#include "effect/dsp/prepared_lines.h"
#include "effect/dsp/reverb_setup.h"
#include "platform/os/fpu.h"

namespace tapestrine::dsp {

bool blockBypassed(const EngineState& s, bool applyingPreset) noexcept {
    return applyingPreset || s.powerOn == 0.0f || s.effectReady.load(std::memory_order_relaxed) == 0 ||
           s.sampleRateValid.load(std::memory_order_relaxed) == 0 ||
           s.muteRequest.load(std::memory_order_acquire) != 0 || !delayLinesPresent(s);
}

void runBlock(EngineState& s, const BlockIo& io, TapGroups groups, BlockHooks& hooks) noexcept {
    if (!enterBlock(s)) {
        passInputThrough(io);
        leaveBlock(s);
        return;
    }
    // One reading for the whole block: a program starts or ends being applied between blocks.
    const bool applying = hooks.applyingPreset();
    // From here to leaveBlock the block owns the engine's state. A rate change or resume that this
    // block's predecessor kept from finishing, then the changes handed over since the last block
    // start, as if made before the block.
    if (lifecycleWaiting(s)) {
        completeWaitingLifecycle(s, s.working[kSpeedMod]);
        s.shownChanged = true;
    }
    hooks.applyPendingChanges();
    if (!applying) {
        settleTiming(s, hooks);
        syncLfoToSongPosition(s, hooks);
    }
    placeReadPositions(s);
    {
        const os::ScopedMxcsrBits floatMode(s.mxcsrMask);
        if (blockBypassed(s, applying)) {
            // requestReset raises reinitPending before muteRequest (release); the acquire load of
            // muteRequest above makes a seen mute come with its reinit.
            if (s.reinitPending.load(std::memory_order_relaxed) != 0) {
                hooks.reinitialise();
                s.shownChanged = true;
                s.reinitPending.store(0, std::memory_order_relaxed);
            }
            s.muteRequest.store(0, std::memory_order_relaxed);
            processBypassedSamples(s, io);
        } else {
            // The reverb takes over what other threads asked of it and clears its share.
            prepareReverbBlock(s.reverb, io.frames);
            if (groups == TapGroups::MultiFb) {
                processMultiFbSamples(s, io);
            } else if (groups == TapGroups::Eight) {
                processTapSamples<2>(s, io);
            } else {
                processTapSamples<1>(s, io);
            }
        }
    }
    publishMeterPeaks(s, s.meterPeaks);
    hooks.endOfBlock();
    leaveBlock(s);
}

}  // namespace tapestrine::dsp
