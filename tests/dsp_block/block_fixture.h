// Engine fixture for the block tests: an engine started at 48 kHz with its levels and tap values
// settled (no glide left), fake block hooks that record what the frame asks, and helpers that run
// a signal through the frame in blocks of a chosen size.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "effect/dsp/block_frame.h"
#include "effect/dsp/engine_lifecycle.h"
#include "effect/dsp/engine_state.h"

namespace tapestrine::dsp::testing {

constexpr float kRate = 48000.0f;
constexpr int32_t kLine = 384000;  // bufferLength at 48 kHz

class FakeHooks final : public BlockHooks {
public:
    bool applying = false;
    bool tempoValid = false;
    float tempo = 120.0f;
    int tempoQueries = 0;
    int reinits = 0;
    std::vector<std::pair<int32_t, float>> stored;

    bool applyingPreset() const noexcept override { return applying; }
    bool hostTempo(float& bpm) noexcept override {
        ++tempoQueries;
        bpm = tempo;
        return tempoValid;
    }
    void storeProgramValue(int32_t index, float value) noexcept override { stored.emplace_back(index, value); }
    void reinitialise() noexcept override { ++reinits; }
};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
};

// Lanes of an eight-lane block and its smoothed copy set alike, so that nothing glides.
inline void setSettled(Lanes8& target, Lanes8& smoothed, int tap, float value) {
    target[tap] = value;
    smoothed[tap] = value;
}

// Started at 48 kHz in Time mode, POWER on, input gain 1, wet 1, dry 0, every tap off with unit
// gain, ordinary stereo width, full balance, no reverb send, and no fade in progress.
inline std::unique_ptr<EngineState> makeRunningEngine() {
    auto e = std::make_unique<EngineState>();
    changeSampleRate(*e, kRate, [] {});
    resumeEngine(*e, 0.31622776f);
    e->timeMode = 0.0f;
    e->powerOn = 1.0f;
    for (int lane = 0; lane < 4; ++lane) {
        const float level[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        e->levelVector[lane] = level[lane];
        e->levelVectorSmoothed[lane] = level[lane];
    }
    for (int t = 0; t < kTapCount; ++t) {
        e->tapOnVector[t] = 0.0f;
        setSettled(e->tapGain, e->tapGainSmoothed, t, 1.0f);
        e->tapWidthSum[t] = 2.0f;
        e->tapWidthDiff[t] = 0.0f;
        setSettled(e->tapBalanceA, e->tapBalanceASmoothed, t, 0.5f);
        setSettled(e->tapBalanceB, e->tapBalanceBSmoothed, t, 0.5f);
        e->tapReverbDry[t] = 1.0f;
        e->tapReverbSend[t] = 0.0f;
        e->tapDelaySamples[t] = 0;
    }
    return e;
}

inline void switchTapOn(EngineState& e, int tap, int32_t delay, float gain) {
    e.tapOnVector[tap] = 1.0f;
    e.tapDelaySamples[tap] = delay;
    setSettled(e.tapGain, e.tapGainSmoothed, tap, gain);
}

// Runs in through the frame in blocks of blockSize and returns the output.
inline Stereo run(EngineState& e, const Stereo& in, int32_t blockSize, TapGroups groups, BlockHooks& hooks) {
    Stereo out(in.frames());
    size_t start = 0;
    do {  // an empty input still runs one (empty) block
        const int32_t n = int32_t(std::min(size_t(blockSize), in.frames() - start));
        const BlockIo io{in.left.data() + start, in.right.data() + start, out.left.data() + start,
                         out.right.data() + start, n};
        runBlock(e, io, groups, hooks);
        start += size_t(n);
    } while (start < in.frames());
    return out;
}

inline Stereo run(EngineState& e, const Stereo& in, int32_t blockSize = 512, TapGroups groups = TapGroups::Eight) {
    FakeHooks hooks;
    return run(e, in, blockSize, groups, hooks);
}

inline Stereo impulse(size_t frames, size_t at, float left, float right) {
    Stereo s(frames);
    s.left[at] = left;
    s.right[at] = right;
    return s;
}

// Uniform noise in [-scale, scale] on both channels, reproducible by seed.
inline Stereo noise(size_t frames, unsigned seed, float scale = 1.0f) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-scale, scale);
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = dist(gen);
        s.right[i] = dist(gen);
    }
    return s;
}

// Indices of the samples whose magnitude exceeds threshold.
inline std::vector<size_t> nonZero(const std::vector<float>& x, float threshold = 1e-9f) {
    std::vector<size_t> at;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > threshold) at.push_back(i);
    }
    return at;
}

}  // namespace tapestrine::dsp::testing
