// Time information and channel mapping for the effect's blocks.
#include "aax/block_plumbing.h"

namespace tapestrine::bridge {

// The flags mark tempo and position as valid but leave kVstTransportPlaying clear, so the first
// update with isPlaying true counts as a flip and raises kVstTransportChanged.
VstTimeInfo initialHostTimeInfo() noexcept {
    VstTimeInfo info{};
    info.sampleRate = 44100.0;
    info.tempo = 120.0;
    info.timeSigNumerator = 4;
    info.timeSigDenominator = 4;
    info.ppqPos = 0.0;
    info.flags = kVstTempoValid | kVstPpqPosValid;
    return info;
}

void updateHostTimeInfo(VstTimeInfo& info, double bpm, double ppqPosition, bool isPlaying) noexcept {
    if (bpm > 5.0 && bpm < 1000.0) info.tempo = bpm;
    info.ppqPos = ppqPosition;
    // A NaN position is not 0, so it counts as valid.
    if (ppqPosition != 0.0)
        info.flags |= kVstPpqPosValid;
    else
        info.flags &= ~VstInt32(kVstPpqPosValid);
    // The playing state is read back from the flags themselves, so no separate field is kept;
    // nothing here clears kVstTransportChanged, so once raised it stays set through later calls
    // that bring no flip.
    const bool wasPlaying = (info.flags & kVstTransportPlaying) != 0;
    if (isPlaying != wasPlaying) {
        info.flags |= kVstTransportChanged;
        if (isPlaying)
            info.flags |= kVstTransportPlaying;
        else
            info.flags &= ~VstInt32(kVstTransportPlaying);
    }
}

void mapEffectChannels(float* const* channels, int numInputs, int numOutputs, float* inputs[2],
                       float* outputs[2]) noexcept {
    inputs[0] = channels[0];
    // Example: one input and two outputs give inputs {ch0, ch0} and outputs {ch0, ch1}; inputs and
    // outputs point at the same buffers, so the effect's output overwrites its input.
    inputs[1] = numInputs >= 2 ? channels[1] : channels[0];
    outputs[0] = channels[0];
    outputs[1] = numOutputs >= 2 ? channels[1] : channels[0];
}

}  // namespace tapestrine::bridge
