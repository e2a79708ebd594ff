// The envelope follower's state: its source and the two speeds SpeedEF sets, the slow mean
// and spread of the level and the window they span, the fast level, and the output.
//
// Ownership and threads: one per effect instance, part of the engine, written only by its owner
// (engine_state.h). The source inputs and the two coefficients are what the SourceEF and SpeedEF
// rules and resume set; the rest is the block processors' (envelope.h). Nothing here allocates.
#pragma once

#include <cstdint>

namespace tapestrine::dsp {

enum FollowerSource : int32_t {
    kFollowInput = 0,       // the input after the input gain
    kFollowTap1 = 1,        // 1-8: that tap's faded read
    kFollowLastOutput = 9,  // the output of the previous processed sample
};

struct EnvelopeState {
    // ---- Parameter side ----
    int32_t followerSource = kFollowInput;
    // The signal followed, chosen by the SourceEF rule (the engine's constructor starts it on the input).
    const float* followerInputLeft = nullptr;
    const float* followerInputRight = nullptr;
    float envelopeFastCoef = 0.0f;
    float envelopeSlowCoef = 0.0f;

    // ---- Audio thread ----
    // The smoothed levels are held in double precision: the slow one-pole moves by as little as
    // 3e-6 of the distance per sample, which single precision would round away short of a steady
    // level, leaving the follower's rest point off its centre.
    double envelopeMean = 0.0;
    double envelopeSpread = 0.0;
    double envelopeLow = 0.0;
    double envelopeHigh = 0.0;
    double envelopeFast = 0.0;
    double envelopeNorm = 0.0;    // 1 / envelopeSpread: the window's scale (0 for an empty window)
    float envelopeOutput = 0.0f;  // -1..1
};

}  // namespace tapestrine::dsp
