// Delay line memory. See engine_buffers.h.
#include "effect/dsp/engine_buffers.h"

#include <cstring>

#include "platform/os/aligned_memory.h"

namespace tapestrine::dsp {
namespace {

// Bytes of one line, its guard frame included: the default length 352800 gives 352801 frames of 16
// bytes, 5644816 bytes.
std::size_t delayLineBytes(const EngineState& state) noexcept {
    return static_cast<std::size_t>(ringFrames(state.bufferLength)) * sizeof(DelayLineFrame);
}

// Setting the pointer to null after freeing lets a later release or presence check treat the line
// as absent.
void release(DelayLineFrame*& line) noexcept {
    os::alignedFree(line);
    line = nullptr;
}

}  // namespace

bool allocateDelayLines(EngineState& state) noexcept {
    for (DelayLineFrame*& line : state.delayBuffers) release(line);
    bool complete = true;
    // Each line is still attempted after a failure, so lines that did allocate stay allocated
    // while the result is false.
    for (DelayLineFrame*& line : state.delayBuffers) {
        line = static_cast<DelayLineFrame*>(os::alignedAllocZeroed(delayLineBytes(state)));
        complete = complete && line != nullptr;
    }
    return complete;
}

void freeRateBuffers(EngineState& state) noexcept {
    releaseReverb(state.reverb);
    for (DelayLineFrame*& line : state.delayBuffers) release(line);
}

bool delayLinesPresent(const EngineState& state) noexcept {
    for (const DelayLineFrame* line : state.delayBuffers)
        if (line == nullptr) return false;
    return true;
}

void clearDelayLines(EngineState& state) noexcept {
    // Zeros the guard frame too, with the size taken from the current bufferLength.
    for (DelayLineFrame* line : state.delayBuffers)
        if (line != nullptr) std::memset(static_cast<void*>(line), 0, delayLineBytes(state));
}

}  // namespace tapestrine::dsp
