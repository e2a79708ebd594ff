// The bypassed block (see block_bypass.h).
#include "effect/dsp/block_bypass.h"

#include "effect/dsp/block_start.h"
#include "effect/dsp/simd4.h"

namespace tapestrine::dsp {

void processBypassedSamples(EngineState& s, const BlockIo& io) noexcept {
    const int32_t frames = ringFrames(s.bufferLength);
    DelayLineFrame* lines[kDelayLineCount];
    for (int k = 0; k < kDelayLineCount; ++k) lines[k] = s.delayBuffers[k];
    int32_t wp = s.writePosition;
    for (int32_t i = 0; i < io.frames; ++i) {
        const float left = io.inLeft[i];
        const float right = io.inRight[i];
        io.outLeft[i] = left;
        io.outRight[i] = right;
        for (DelayLineFrame* line : lines) {
            if (line) Vec4::zero().store(line[wp].lane);
        }
        if (++wp == frames) wp = 0;
        const Vec4 peaks = max(abs(Vec4::lanes(left, right, left, right)), Vec4::load(s.peakMeters.data()));
        peaks.store(s.peakMeters.data());
    }
    s.writePosition = wp;
}

}  // namespace tapestrine::dsp
