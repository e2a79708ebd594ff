// BlockHooks: what a block asks of the world outside the engine. The effect answers through its
// host (time info), its program store and its reset operation; tests answer with a fake.
//
// Called on the audio thread from inside a block (block_frame.h): at most one tempo query and one
// song position query, a few program stores, one reinitialisation and the end of the block.
// Implementations must not allocate, lock or block, nor call the host: what a block asks of the
// host is asked before the block enters the engine.
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

class BlockHooks {
public:
    virtual ~BlockHooks() = default;

    // A program is being applied: the block bypasses and leaves the tempo alone.
    virtual bool applyingPreset() const noexcept = 0;
    // The host's tempo when it reports one with the tempo flag set; false otherwise.
    virtual bool hostTempo(float& bpm) noexcept = 0;
    // The host's song position in quarter notes when it reports one with the position flag set;
    // false otherwise. Asked only while the LFO follows the bars.
    virtual bool songPosition(double& ppq) noexcept { return false; }
    // One value into the current program only (no parameter rule, no editor, no host).
    virtual void storeProgramValue(int32_t index, float value) noexcept = 0;
    // Restart the engine from silence (a reset request served by a bypassed block).
    virtual void reinitialise() noexcept = 0;
    // A tempo change made the tap's delay too short to take its feedback after processing: the
    // effect switches the tap's FBPostT off, as a DelayT that short would.
    virtual void postFeedbackTooShort(int32_t tap) noexcept {}
    // At a block start, before anything else of the block: the changes other threads handed over
    // while blocks ran, and learned controllers that came while the engine was held, applied by
    // the block as the engine's owner.
    virtual void applyPendingChanges() noexcept {}
    // The last step inside the block, after its samples: the effect brings the host's copy of the
    // parameters up to date here, and publishes what texts and read-backs show when the block
    // changed it (EngineState::shownChanged), before the block counts as ended.
    virtual void endOfBlock() noexcept {}
};

}  // namespace tapestrine::dsp
