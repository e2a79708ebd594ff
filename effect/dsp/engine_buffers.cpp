// Delay and reverb line memory. See engine_buffers.h.
#include "effect/dsp/engine_buffers.h"

#include <cstring>

#include "platform/os/aligned_memory.h"

namespace tapestrine::dsp {
namespace {

std::size_t delayLineBytes(const EngineState& state) noexcept {
    return static_cast<std::size_t>(ringFrames(state.bufferLength)) * sizeof(DelayLineFrame);
}

std::size_t reverbLineBytes(const EngineState& state) noexcept {
    return (static_cast<std::size_t>(state.reverbLineMask) + 1) * sizeof(float);
}

template <typename T>
void release(T*& block) noexcept {
    os::alignedFree(block);
    block = nullptr;
}

}  // namespace

bool allocateDelayLines(EngineState& state) noexcept {
    for (DelayLineFrame*& line : state.delayBuffers) release(line);
    bool complete = true;
    for (DelayLineFrame*& line : state.delayBuffers) {
        line = static_cast<DelayLineFrame*>(os::alignedAllocZeroed(delayLineBytes(state)));
        complete = complete && line != nullptr;
    }
    return complete;
}

bool allocateReverbLines(EngineState& state, int32_t mask) noexcept {
    // No line of the old size may remain once the mask names the new one.
    for (float*& line : state.reverbLines) release(line);
    state.reverbLineMask = mask;
    bool complete = true;
    for (float*& line : state.reverbLines) {
        line = static_cast<float*>(os::alignedAllocZeroed(reverbLineBytes(state)));
        complete = complete && line != nullptr;
    }
    return complete;
}

void freeRateBuffers(EngineState& state) noexcept {
    for (float*& line : state.reverbLines) release(line);
    for (DelayLineFrame*& line : state.delayBuffers) release(line);
}

bool delayLinesPresent(const EngineState& state) noexcept {
    for (const DelayLineFrame* line : state.delayBuffers)
        if (line == nullptr) return false;
    return true;
}

bool reverbLinesPresent(const EngineState& state) noexcept {
    for (const float* line : state.reverbLines)
        if (line == nullptr) return false;
    return true;
}

void clearDelayLines(EngineState& state) noexcept {
    for (DelayLineFrame* line : state.delayBuffers)
        if (line != nullptr) std::memset(static_cast<void*>(line), 0, delayLineBytes(state));
}

void clearReverbLines(EngineState& state) noexcept {
    for (float* line : state.reverbLines)
        if (line != nullptr) std::memset(line, 0, reverbLineBytes(state));
}

}  // namespace tapestrine::dsp
