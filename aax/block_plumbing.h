// Per-block plumbing between the framework and the effect: the time information the effect reads
// and the channel pointers it processes in place. Pure functions for the audio thread: no
// allocation, no lock.
#pragma once

#include "platform/vst/aeffect.h"

namespace tapestrine::bridge {

// The time information at construction: 44100 Hz, 120 BPM, 4/4, tempo and position valid.
VstTimeInfo initialHostTimeInfo() noexcept;

// Brings the time information up to date from the play head: the tempo when 5 < bpm < 1000
// (a NaN keeps the old one), the position always (valid unless exactly 0), and the playing flag,
// raising kVstTransportChanged when it flips.
void updateHostTimeInfo(VstTimeInfo& info, double bpm, double ppqPosition, bool isPlaying) noexcept;

// Two input and two output pointers for the effect from the block's channels: a missing second
// channel repeats the first, so mono runs in place on channel 0.
void mapEffectChannels(float* const* channels, int numInputs, int numOutputs, float* inputs[2],
                       float* outputs[2]) noexcept;

}  // namespace tapestrine::bridge
