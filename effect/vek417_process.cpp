// VEK417::processReplacing and the three block processors.
//
// Audio thread only. processReplacing checks what the host hands over (channel pointers, frame
// count) and runs one block processor, at whose end the host's copy of the parameters is brought
// up to date.
// The engine's frame (effect/dsp/block_frame.h) does the work; this file answers its calls out
// through the host's time info (asked once, before the block enters the engine), the program
// store, reinitDsp and the rules, which the block runs as the engine's owner with the same answer
// of the host's tempo. Nothing here allocates, locks or makes a system call.
#include "effect/dsp/block_frame.h"
#include "effect/host_tempo.h"
#include "effect/vek417.h"

#include <cstring>

namespace {

using tapestrine::dsp::BlockHooks;
using tapestrine::dsp::BlockIo;
using tapestrine::dsp::TapGroups;

class EffectBlockHooks final : public BlockHooks {
public:
    // Asks the host for its time before the block enters the engine: a host's answer may wait for
    // another of its threads, and that one may be waiting for the block to let go of the engine.
    explicit EffectBlockHooks(VEK417& effect) noexcept : effect_(effect) {
        const VstTimeInfo* info = effect.getTimeInfo(kVstTempoValid | kVstPpqPosValid);
        answer_ = tapestrine::effect::HostTempoAnswer::from(info);
        positionReported_ = hostSongPositionFrom(info, position_);
    }

    bool applyingPreset() const noexcept override { return effect_.isApplyingPreset(); }

    bool hostTempo(float& bpm) noexcept override {
        bpm = answer_.bpm;
        return answer_.reported;
    }

    bool songPosition(double& ppq) noexcept override {
        ppq = position_;
        return positionReported_;
    }

    void storeProgramValue(int32_t index, float value) noexcept override {
        effect_.CPresetSystemEffect::setParameter(index, value);
    }

    void reinitialise() noexcept override { effect_.reinitDsp(); }

    void postFeedbackTooShort(int32_t tap) noexcept override { effect_.applyAsOwner(kAmtPostTap0Ghost + tap, 0.0f); }

    // The block now owns the engine: the rules it runs (the waiting changes, a tap's feedback
    // switched off) use the tempo the block asked, as its own tempo step does.
    void applyPendingChanges() noexcept override {
        effect_.takeHostTempoAnswer(answer_);
        effect_.applyPendingChanges();
    }

    void endOfBlock() noexcept override {
        effect_.forgetHostTempoAnswer();
        if (effect_.getEngine().mirrorPending) effect_.mirrorParameters();
        if (effect_.getEngine().shownChanged) effect_.publishShown();
    }

private:
    VEK417& effect_;
    tapestrine::effect::HostTempoAnswer answer_;
    bool positionReported_ = false;
    double position_ = 0.0;
};

// The host's buffers as one block; no frames when a pointer is missing or the count is negative.
BlockIo blockFrom(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept {
    const bool usable = inputs && outputs && inputs[0] && inputs[1] && outputs[0] && outputs[1] && sampleFrames > 0;
    if (!usable) return {nullptr, nullptr, nullptr, nullptr, 0};
    return {inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames};
}

// A block that cannot run (an input or an output missing): every output the host did give gets
// silence, never whatever its buffer held before.
void silenceOutputsOfUnusableBlock(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept {
    if (!outputs || sampleFrames <= 0 || blockFrom(inputs, outputs, sampleFrames).frames > 0) return;
    for (int channel = 0; channel < 2; ++channel) {
        if (outputs[channel]) std::memset(outputs[channel], 0, static_cast<size_t>(sampleFrames) * sizeof(float));
    }
}

void runEffectBlock(VEK417& effect, float** inputs, float** outputs, VstInt32 sampleFrames, TapGroups groups) noexcept {
    EffectBlockHooks hooks(effect);
    tapestrine::dsp::runBlock(effect.getEngine(), blockFrom(inputs, outputs, sampleFrames), groups, hooks);
}

}  // namespace

void VEK417::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    // Its reads between blocks fold onto the copy kept for it.
    readerViews.processCalledHere();
    silenceOutputsOfUnusableBlock(inputs, outputs, sampleFrames);
    // As the rules chose it when the engine's last owner let go.
    switch (static_cast<TapGroups>(engine.tapGroups.load(std::memory_order_relaxed))) {
        case TapGroups::MultiFb:
            processMultiFb(inputs, outputs, sampleFrames);
            break;
        case TapGroups::Eight:
            processEightTaps(inputs, outputs, sampleFrames);
            break;
        default:
            processFourTaps(inputs, outputs, sampleFrames);
            break;
    }
}

// MULTIFB: the eight taps as eight separate feedback delays.
void VEK417::processMultiFb(float** inputs, float** outputs, VstInt32 sampleFrames) {
    runEffectBlock(*this, inputs, outputs, sampleFrames, TapGroups::MultiFb);
}

void VEK417::processFourTaps(float** inputs, float** outputs, VstInt32 sampleFrames) {
    runEffectBlock(*this, inputs, outputs, sampleFrames, TapGroups::Four);
}

void VEK417::processEightTaps(float** inputs, float** outputs, VstInt32 sampleFrames) {
    runEffectBlock(*this, inputs, outputs, sampleFrames, TapGroups::Eight);
}
