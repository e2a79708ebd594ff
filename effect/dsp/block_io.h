// BlockIo: one block of stereo audio as the block processors see it. Inputs and outputs may be
// the same memory: every sample's inputs are read before its outputs are written.
//
// Plain data, filled by the effect's processReplacing (which checks the host's pointers and
// count) or by a test. frames is never negative.
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

struct BlockIo {
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
    int32_t frames;
};

}  // namespace tapestrine::dsp
