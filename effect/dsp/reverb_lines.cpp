// Reverb line memory (see reverb_lines.h).
#include "effect/dsp/reverb_lines.h"

#include <cstring>

#include "effect/dsp/lookup_tables.h"
#include "platform/os/aligned_memory.h"

namespace tapestrine::dsp {
namespace {

// With 4-byte floats, mask 0x7fff gives 32768 floats, that is 131072 bytes per line.
std::size_t lineBytes(const ReverbState& state) noexcept {
    return (static_cast<std::size_t>(state.mask) + 1) * sizeof(float);
}

}  // namespace

ReverbState::~ReverbState() {
    releaseReverb(*this);
}

bool allocateReverb(ReverbState& state, float rate) noexcept {
    // The old lines are released first, so none is lost when the pointers are overwritten.
    releaseReverb(state);
    state.rate = rate;
    state.mask = reverbLineMaskForRate(rate);
    bool complete = true;
    for (float*& line : state.lines) {
        line = static_cast<float*>(os::alignedAllocZeroed(lineBytes(state)));
        // Allocation goes on after a failure, so every line is attempted; one null line makes the
        // result false.
        complete = complete && line != nullptr;
    }
    // Freshly zeroed lines count as silent, so no clear is needed before the network is heard.
    state.linesSilent = true;
    return complete;
}

void adoptReverbLines(ReverbState& state, float* (&lines)[kReverbLineCount], float rate) noexcept {
    // With running and placed false, the next block places the network for the new mask.
    state.running = false;
    state.placed = false;
    for (int k = 0; k < kReverbLineCount; ++k) {
        float* const replaced = state.lines[k];
        state.lines[k] = lines[k];
        // The replaced pointer goes back into the caller's array; this is the only way the old
        // lines reach a host thread to be freed.
        lines[k] = replaced;
    }
    state.rate = rate;
    state.mask = reverbLineMaskForRate(rate);
    state.linesSilent = true;
}

void releaseReverb(ReverbState& state) noexcept {
    state.running = false;
    state.placed = false;
    // There are no lines left, so none can be counted as silent.
    state.linesSilent = false;
    for (float*& line : state.lines) {
        os::alignedFree(line);
        line = nullptr;
    }
}

bool reverbAllocated(const ReverbState& state) noexcept {
    for (const float* line : state.lines)
        if (line == nullptr) return false;
    return true;
}

void clearReverb(ReverbState& state) noexcept {
    for (float* line : state.lines)
        if (line != nullptr) std::memset(line, 0, lineBytes(state));
    state.linesSilent = true;
}

void resetReverbFilters(ReverbState& state) noexcept {
    for (float& d : state.dampState) d = 0.0f;
    state.bandLeft = BandPassState{};
    state.bandRight = BandPassState{};
}

}  // namespace tapestrine::dsp
