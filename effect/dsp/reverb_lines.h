// The reverb's memory: twenty lines of mask + 1 floats, the mask chosen by the sample rate
// (0x7fff below 50 kHz, 0xffff below 100 kHz, else 0x1ffff), so that every index wraps with AND.
//
// allocateReverb and releaseReverb run on the host thread (setSampleRate, the destructor) while
// no block runs; they are the only functions of the stage that allocate or free. clearReverb and
// resetReverbFilters only write zeros (suspend on the host thread, after the running block has
// ended). Every function skips lines that do not exist.
#pragma once

#include "effect/dsp/reverb_state.h"

namespace tapestrine::dsp {

// Releases the twenty lines and allocates each anew, zeroed, for the rate (an accepted one).
// The next block places the lines of the requested network for that rate; silent lines need no
// clearing, so the network is heard from that block on. False when any line
// is missing afterwards; the lines that were allocated stay until the next call or releaseReverb.
bool allocateReverb(ReverbState& state, float rate) noexcept;

// The lines of a rate change prepared while a block ran (prepared_lines.h), each zeroed and of
// reverbLineMaskForRate(rate) + 1 floats, become the stage's, as allocateReverb's would; the
// replaced ones are left in `lines` for a host thread to free. Block start or a host thread while no
// block runs; no allocation.
void adoptReverbLines(ReverbState& state, float* (&lines)[kReverbLineCount], float rate) noexcept;

// Releases every line and sets each to none; the network stops.
void releaseReverb(ReverbState& state) noexcept;

bool reverbAllocated(const ReverbState& state) noexcept;

// Zeroes every sample of every line that exists. Positions and filter states stay; a set-up that
// is still clearing is done at the next block.
void clearReverb(ReverbState& state) noexcept;

// Zeroes the damping lowpasses and both band-pass filters.
void resetReverbFilters(ReverbState& state) noexcept;

}  // namespace tapestrine::dsp
