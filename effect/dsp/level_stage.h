// The level stage: the input, wet, dry and reverb-amount gains glided towards their targets, the
// input frame each sample writes into the lines, the peak meters and the last output.
//
// State: targets written by the level rules (any thread, whole values); glide, meters and output by
// the block processors (audio thread); the meters read and cleared by the editor. The per-sample
// steps are noexcept and allocation-free.
#pragma once

#include "effect/dsp/lanes.h"
#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

// Lanes of levelVector and levelVectorSmoothed.
enum LevelLane : int {
    kInputGainLane = 0,
    kWetLane = 1,  // Mix x output gain
    kDryLane = 2,  // (1 - Mix) x output gain
    kReverbAmountLane = 3,
};

// Lanes of peakMeters: the largest absolute sample since the editor last read and cleared them.
enum MeterLane : int {
    kInputLeftMeter = 0,
    kInputRightMeter = 1,
    kOutputLeftMeter = 2,
    kOutputRightMeter = 3,
};

struct LevelState {
    float powerOn = 0.0f;
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    float reverbAmount = 0.0f;
    Lanes4 levelVector{};  // targets, by LevelLane
    Lanes4 levelVectorSmoothed{};
    Lanes4 inputFrameLeft{};  // the left input times the glided input gain, in all four lanes
    Lanes4 inputFrameRight{};
    Lanes4 peakMeters{};  // by MeterLane
    float lastOutputLeft = 0.0f;
    float lastOutputRight = 0.0f;
};

// Running state back to silence: input frames, meters, last output. The targets stay.
inline void resetLevels(LevelState& s) noexcept {
    s.inputFrameLeft.fill(0.0f);
    s.inputFrameRight.fill(0.0f);
    s.lastOutputLeft = 0.0f;
    s.lastOutputRight = 0.0f;
    s.peakMeters.fill(0.0f);
}

// The meters take this sample's input and the previous processed sample's output.
inline void raiseMeters(LevelState& s, float inL, float inR) noexcept {
    max(abs(Vec4::lanes(inL, inR, s.lastOutputLeft, s.lastOutputRight)), Vec4::load(s.peakMeters.data()))
        .store(s.peakMeters.data());
}

// One-pole glide of the four gains towards their targets.
inline void glideLevels(LevelState& s, Vec4 gain, Vec4 pole) noexcept {
    (gain * Vec4::load(s.levelVector.data()) + pole * Vec4::load(s.levelVectorSmoothed.data()))
        .store(s.levelVectorSmoothed.data());
}

struct InputFrames {
    Vec4 left;
    Vec4 right;
};

// This sample's input frames: the input times the glided input gain in all four lanes.
inline InputFrames takeInput(LevelState& s, float inL, float inR) noexcept {
    const float gain = s.levelVectorSmoothed[kInputGainLane];
    const InputFrames frames{Vec4::broadcast(inL * gain), Vec4::broadcast(inR * gain)};
    frames.left.store(s.inputFrameLeft.data());
    frames.right.store(s.inputFrameRight.data());
    return frames;
}

struct StereoSample {
    float left;
    float right;
};

// The dry input plus the wet signal, both with their glided gains.
inline StereoSample dryWetMix(const LevelState& s, const InputFrames& input, float wetLeft, float wetRight) noexcept {
    const float dry = s.levelVectorSmoothed[kDryLane];
    const float wet = s.levelVectorSmoothed[kWetLane];
    return {dry * input.left.first() + wet * wetLeft, dry * input.right.first() + wet * wetRight};
}

// The output of a processed sample, kept for the meters of the next one.
inline StereoSample keepOutput(LevelState& s, StereoSample out) noexcept {
    s.lastOutputLeft = out.left;
    s.lastOutputRight = out.right;
    return out;
}

}  // namespace tapestrine::dsp
