// The level stage: the input, wet, dry and reverb-amount gains glided towards their targets, the
// input frame each sample writes into the lines, the peak meters and the last output.
//
// State: the targets are what the level rules set, written by the engine's owner
// (engine_state.h); glide, meters and output by the block processors (audio thread); the
// block's meter peaks handed to the editor through MeterPeaks. The per-sample steps are noexcept and allocation-free.
#pragma once

#include "effect/dsp/lanes.h"
#include "effect/dsp/simd4.h"

#include <atomic>

namespace tapestrine::dsp {

// Lanes of levelVector and levelVectorSmoothed.
enum LevelLane : int {
    kInputGainLane = 0,
    kWetLane = 1,  // Mix x output gain
    kDryLane = 2,  // (1 - Mix) x output gain
    kReverbAmountLane = 3,
};

// Lanes of peakMeters (the largest absolute sample of the block so far) and of MeterPeaks.
enum MeterLane : int {
    kInputLeftMeter = 0,
    kInputRightMeter = 1,
    kOutputLeftMeter = 2,
    kOutputRightMeter = 3,
};

// The meters' peaks since the editor last took them. The audio thread raises them once per block
// from the block's own peaks; the editor takes a lane (reads and clears it in one step), so a peak
// raised between a read and a clear is never lost and neither thread writes what the other reads
// plainly. Lock-free; raise retries only while the editor takes the same lane.
class MeterPeaks {
public:
    MeterPeaks() = default;
    MeterPeaks(const MeterPeaks&) = delete;
    MeterPeaks& operator=(const MeterPeaks&) = delete;

    // Audio thread, at a block's end.
    void raise(const Lanes4& blockPeaks) noexcept {
        for (int lane = 0; lane < 4; ++lane) {
            float seen = lanes_[lane].load(std::memory_order_relaxed);
            while (blockPeaks[lane] > seen &&
                   !lanes_[lane].compare_exchange_weak(seen, blockPeaks[lane], std::memory_order_relaxed)) {}
        }
    }
    // Editor (GUI thread): the lane's peak, which starts again from 0.
    float take(MeterLane lane) noexcept { return lanes_[lane].exchange(0.0f, std::memory_order_relaxed); }
    // Any thread: the lane's peak, left as it is.
    float peek(MeterLane lane) const noexcept { return lanes_[lane].load(std::memory_order_relaxed); }
    // Any thread: every lane back to 0 (a new meter mode, a reset).
    void clear() noexcept {
        for (auto& lane : lanes_) lane.store(0.0f, std::memory_order_relaxed);
    }

private:
    std::atomic<float> lanes_[4] = {};
};

struct LevelState {
    float powerOn = 0.0f;
    float inputGain = 0.0f;
    float outputGain = 0.0f;
    float wetGain = 0.0f;
    float dryGain = 0.0f;
    float reverbAmount = 0.0f;
    float reverbOn = 0.0f;       // ActRev: 1.0 runs the reverb stage, 0.0 leaves it and its positions alone
    float reverbOutMode = 0.0f;  // ModeRev: 0.0 the taps' sends feed it (TAP), 1.0 the finished mix (OUT)
    Lanes4 levelVector{};        // targets, by LevelLane
    Lanes4 levelVectorSmoothed{};
    Lanes4 inputFrameLeft{};  // the left input times the glided input gain, in all four lanes
    Lanes4 inputFrameRight{};
    Lanes4 peakMeters{};  // by MeterLane, this block's
    float lastOutputLeft = 0.0f;
    float lastOutputRight = 0.0f;
};

// Running state back to silence: input frames, meters, last output. The targets stay.
inline void resetLevels(LevelState& s, MeterPeaks& meters) noexcept {
    s.inputFrameLeft.fill(0.0f);
    s.inputFrameRight.fill(0.0f);
    s.lastOutputLeft = 0.0f;
    s.lastOutputRight = 0.0f;
    s.peakMeters.fill(0.0f);
    meters.clear();
}

// End of a block (audio thread): the block's peaks go to the editor's meters and start again.
inline void publishMeterPeaks(LevelState& s, MeterPeaks& meters) noexcept {
    meters.raise(s.peakMeters);
    s.peakMeters.fill(0.0f);
}

// The meters through a block's sample loop: the peaks and the previous output in registers
// instead of a store and reload of the state in every sample. start() at the block start, raise()
// per sample (this sample's input and the previous processed sample's output), keep() with each output, finish() after the loop.
struct BlockMeters {
    Vec4 peaks;
    float lastLeft;
    float lastRight;

    static BlockMeters start(const LevelState& s) noexcept {
        return {Vec4::load(s.peakMeters.data()), s.lastOutputLeft, s.lastOutputRight};
    }
    void raise(float inL, float inR) noexcept { peaks = max(abs(Vec4::lanes(inL, inR, lastLeft, lastRight)), peaks); }
    void keep(float left, float right) noexcept {
        lastLeft = left;
        lastRight = right;
    }
    void finish(LevelState& s) const noexcept { peaks.store(s.peakMeters.data()); }
};

// One-pole glide of the four gains towards their targets.
inline void glideLevels(LevelState& s, Vec4 gain, Vec4 pole) noexcept {
    (gain * Vec4::load(s.levelVector.data()) + pole * Vec4::load(s.levelVectorSmoothed.data()))
        .store(s.levelVectorSmoothed.data());
}

// Whether one glide step leaves the four gains as they are, bit for bit (see glideSettled in
// tap_bank.h): the block may then pass the glide over.
inline bool levelsSettled(const LevelState& s, Vec4 gain, Vec4 pole) noexcept {
    const Vec4 now = Vec4::load(s.levelVectorSmoothed.data());
    return sameBits(gain * Vec4::load(s.levelVector.data()) + pole * now, now);
}

struct InputFrames {
    Vec4 left;
    Vec4 right;
};

// This sample's input frames: the input times the glided input gain in all four lanes.
inline InputFrames inputFrames(const LevelState& s, float inL, float inR) noexcept {
    const float gain = s.levelVectorSmoothed[kInputGainLane];
    return {Vec4::broadcast(inL * gain), Vec4::broadcast(inR * gain)};
}

// The input frames kept in the state, where the envelope follower may take them as its source.
inline void keepInputFrames(LevelState& s, const InputFrames& frames) noexcept {
    frames.left.store(s.inputFrameLeft.data());
    frames.right.store(s.inputFrameRight.data());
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
