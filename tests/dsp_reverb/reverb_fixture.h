// Reverb stage fixture: a stage allocated for a rate with its network placed and clean, and a
// driver that runs it as the block processors do (prepare at each block start, a fresh
// alternating offset per block), feeding it from a generator and handing each output sample to
// a sink, so that a minute of audio needs no buffers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "effect/dsp/reverb_lines.h"
#include "effect/dsp/reverb_setup.h"
#include "effect/dsp/reverb_stage.h"

namespace tapestrine::dsp::testing {

constexpr int32_t kBlock = 64;

// Silent blocks until the pending set-up has cleared what it must; the frames that took.
inline int64_t settle(ReverbState& s, int32_t block = kBlock) {
    int64_t frames = 0;
    for (prepareReverbBlock(s, 0); !s.running && frames < 10'000'000; frames += block) prepareReverbBlock(s, block);
    return frames;
}

inline std::unique_ptr<ReverbState> makeReverb(float rate, int32_t algorithm, float damp = 0.5f) {
    auto s = std::make_unique<ReverbState>();
    EXPECT_TRUE(allocateReverb(*s, rate));
    requestReverbSetup(*s, algorithm);
    requestReverbDamping(*s, damp);
    settle(*s);
    EXPECT_TRUE(s->running);
    return s;
}

// Runs frames samples in blocks: input(n, left, right) fills the n-th input, sink(n, out) takes
// the n-th output.
template <typename Input, typename Sink>
void drive(ReverbState& s, int64_t frames, float amount, Input&& input, Sink&& sink, int32_t block = kBlock) {
    for (int64_t start = 0; start < frames; start += block) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(block, frames - start));
        prepareReverbBlock(s, n);
        DenormalOffset offset;
        for (int32_t i = 0; i < n; ++i) {
            float left = 0.0f, right = 0.0f;
            input(start + i, left, right);
            sink(start + i, runReverbSample(s, left, right, amount, offset.next()));
        }
    }
}

// A unit impulse on the left input at sample 0, silence after it.
inline void leftImpulse(int64_t n, float& left, float&) {
    left = n == 0 ? 1.0f : 0.0f;
}
inline void silence(int64_t, float&, float&) {}

}  // namespace tapestrine::dsp::testing
